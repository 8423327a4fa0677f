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
// given a fixed role here. An element that is not set (-1) falls back to the
// colour in brackets.
enum ColourElement {
  kAccessLetter = 0,  // the highlighted accelerator letter of a caption [red]
  kBorderBg = 1,      // form border background [light grey]
  kBorderFg = 2,      // form border foreground [black]
  kDesktopBg = 3,     // the screen behind the forms [blue]
  kButtonFg = 4,      // button caption [black]
  kButtonBg = 5,      // button face [light grey]
  kTextBoxBg = 6,     // text and list boxes [light grey]
  kTextBoxFg = 7,     // their text [black]
  kDisabledFg = 8,    // caption of a disabled control [dark grey]
  kLabelFg = 9,       // labels and printed text on a form [black]
  kFocusBg = 10,      // the button that has the focus [cyan]
  kSelectionBg = 11,  // the selected row of a list box [blue]
  kSelectionFg = 12,  // its text [white]
  kScrollBarBg = 13,  // scroll bar track [cyan]
  kScrollBarFg = 14,  // scroll bar arrows and thumb [black]
  kShadow = 15,       // the shadow under a form [black]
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
// Sets every element back to "not set".
void ResetElementColours();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_COLOURS_H_
