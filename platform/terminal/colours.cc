/*
 * Holds one program-wide table of element colours and works out which colour to draw. An entry of
 * -1 means not set: DrawColour then takes the fallback, while ElementColour passes the -1 on.
 * TextColourOn and EntryBoxColours build on these two and pick another colour where text or a box
 * would match its background.
 */
#include "platform/terminal/colours.h"

#include <array>

namespace kesto::platform {
namespace {

constexpr std::array<int, kColourElementCount> kFallback = {
    pc::kRed,   pc::kLightGrey, pc::kBlack, pc::kBlue,  pc::kBlack,     pc::kGreen,
    pc::kCyan,  pc::kBlack,     pc::kDarkGrey, pc::kWhite, pc::kBlue,   pc::kBlack,
    pc::kLightGrey, pc::kCyan,  pc::kBlack, pc::kBlack, pc::kBlue,      pc::kWhite,
};

bool IsDark(int colour) {
  switch (colour & 15) {
    case pc::kBlack: case pc::kBlue: case pc::kRed: case pc::kMagenta: case pc::kBrown:
    case pc::kDarkGrey:
      return true;
    default:
      return false;
  }
}

std::array<int, kColourElementCount>& Elements() {
  static std::array<int, kColourElementCount> elements = [] {
    std::array<int, kColourElementCount> e;
    e.fill(-1);
    return e;
  }();
  return elements;
}

bool InRange(int element) { return element >= 0 && element < kColourElementCount; }

}  // namespace

int ElementColour(int element) { return InRange(element) ? Elements()[element] : -1; }

void SetElementColour(int element, int colour) {
  if (!InRange(element)) return;
  Elements()[element] = colour < 0 ? -1 : (colour & 15);
}

int DrawColour(int element) {
  if (!InRange(element)) return pc::kLightGrey;
  int c = Elements()[element];
  return c < 0 ? kFallback[element] : c;
}

int TextColourOn(int bg, int form_text_colour) {
  if (form_text_colour >= 0 && (form_text_colour & 15) != (bg & 15)) return form_text_colour & 15;
  int own = ElementColour(kFormText);
  if (own >= 0 && own != (bg & 15)) return own;
  return IsDark(bg) ? pc::kWhite : pc::kBlack;
}

BoxColours EntryBoxColours(int form_bg) {
  int bg = DrawColour(kTextBoxBg);
  // Blue is the substitute unless the box was blue itself: on a blue form (1) a blue box turns
  // cyan (3). The text colour is checked afterwards because this step may have changed bg.
  if (bg == (form_bg & 15)) bg = bg == pc::kBlue ? pc::kCyan : pc::kBlue;
  int fg = DrawColour(kTextBoxFg);
  if (fg == bg) fg = TextColourOn(bg);
  return {fg, bg};
}

void ResetElementColours() { Elements().fill(-1); }

}  // namespace kesto::platform
