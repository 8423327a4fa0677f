/*
 * Keeps one chosen colour per screen element and works out the colour to draw. The settings live
 * in a single array inside Elements(), where -1 means not set, and DrawColour then takes the
 * kFallback entry at the same index.
 */
#include "platform/colours.h"

#include <array>

namespace kesto::platform {
namespace {

// Indexed by ColourElement, so the order must follow that enum.
constexpr std::array<int, kColourElementCount> kFallback = {
    pc::kRed,       pc::kLightGrey, pc::kBlack,     pc::kBlue,  pc::kBlack,    pc::kLightGrey,
    pc::kLightGrey, pc::kBlack,     pc::kDarkGrey,  pc::kBlack, pc::kCyan,     pc::kBlue,
    pc::kWhite,     pc::kCyan,      pc::kBlack,     pc::kBlack, pc::kBlue,     pc::kWhite,
};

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
  // Negative values clear the setting; others keep their low four bits, so 23 is stored as 7.
  Elements()[element] = colour < 0 ? -1 : (colour & 15);
}

int DrawColour(int element) {
  if (!InRange(element)) return pc::kLightGrey;
  int c = Elements()[element];
  return c < 0 ? kFallback[element] : c;
}

void ResetElementColours() { Elements().fill(-1); }

}  // namespace kesto::platform
