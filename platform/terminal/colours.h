#ifndef KESTO_PLATFORM_COLOURS_H_
#define KESTO_PLATFORM_COLOURS_H_

namespace kesto::platform {

// The PC text colours 0-15.
namespace pc {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                     kBrown = 6, kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9,
                     kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13,
                     kYellow = 14, kWhite = 15;
}  // namespace pc

// The 18 screen colour elements of the forms layer. The numbers the programs
// name keep their meaning (0, 1, 2, 4, 8, 13, 14, 16, 17); the others are
// given a fixed role here, chosen so that the table a new log gets (and the
// fallbacks, for an element that is not set) keep every control readable on
// the light grey and the black form backgrounds alike. The fallback colour is
// in brackets.
enum ColourElement {
  kAccessLetter = 0,  // the highlighted accelerator letter of a caption [red]
  kBorderBg = 1,      // form border background [light grey]
  kBorderFg = 2,      // form border foreground [black]
  kDesktopBg = 3,     // the screen behind the forms [blue]
  kButtonFg = 4,      // button caption [black]
  kButtonBg = 5,      // button face [green]
  kFocusBg = 6,       // the button or option that has the focus [cyan]
  kFocusFg = 7,       // its caption [black]
  kDisabledFg = 8,    // caption of a disabled control [dark grey]
  kTextBoxFg = 9,     // text in text boxes, list boxes and help boxes [white]
  kTextBoxBg = 10,    // their background [blue]
  kSelectionFg = 11,  // the selected row of a list box [black]
  kSelectionBg = 12,  // its background [light grey]
  kScrollBarBg = 13,  // scroll bar track [cyan]
  kScrollBarFg = 14,  // scroll bar arrows and thumb [black]
  kFormText = 15,     // labels and printed text where the form sets no text colour
                      // [black or white, whichever stands out on the background]
  kTitleBg = 16,      // caption bar background [blue]
  kTitleFg = 17,      // caption bar text [white]
};
inline constexpr int kColourElementCount = 18;

// The colour set for an element, or -1 when it is not set. Elements outside
// 0-17 read as -1.
int ElementColour(int element);
// Sets an element (colour & 15, or -1 for "not set"); elements outside 0-17
// are ignored.
void SetElementColour(int element, int colour);
// The colour drawn for an element: its own, or the fallback when not set.
int DrawColour(int element);
// The colour of text on a form background `bg`: the form's own text colour
// when it has one (>= 0) that differs from `bg`, else element 15 when set and
// different, else black on light backgrounds and white on dark ones.
int TextColourOn(int bg, int form_text_colour = -1);
// Colours of an entry box (text box, list box, help box) on a form background
// `form_bg`: elements 9 and 10, except that a box whose background would
// vanish into the form's, or whose text would vanish into the box, is given
// one that shows.
struct BoxColours {
  int fg;
  int bg;
};
BoxColours EntryBoxColours(int form_bg);
// Sets every element back to "not set".
void ResetElementColours();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_COLOURS_H_
