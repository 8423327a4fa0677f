/*
 * Checks the mapping between typed mode texts, numeric codes and the eight-character names shown
 * for them, and the sorting of codes into kinds. A typed text gives a code, and that code gives a
 * name padded with blanks. Several codes can share one name, so going from code to name and back
 * does not always return the same code. Codes without a name show as eight blanks.
 */
#include "logdata/mode_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kesto::logdata {
namespace {

TEST(ModeCodeTest, TypedTextsAndTheirNames) {
  struct Case {
    std::string_view typed;
    int code;
    std::string_view shown;
  };
  // Case is ignored and only the first eight characters count, but within those the whole text
  // must match: "FT" does not find FT8, and a leading blank spoils " CW". A text without an entry
  // gives -15. FEC, ARQ and amtor have the separate codes 4, 6 and 7 but one shown name.
  const Case cases[] = {
      {"amtor", 7, "Amtor   "},         {"FEC", 4, "Amtor   "},      {"ARQ", 6, "Amtor   "},
      {"GTORFEC", 17, "GTOR    "},      {"gtorarq", 17, "GTOR    "}, {"GTOR", 17, "GTOR    "},
      {"HF PKT", 10, "HF Pkt  "},       {"hfpkt", 10, "HF Pkt  "},   {"SIG-ID", 12, "SIAM    "},
      {"Baudot", 0, "Baudot  "},        {"ASCII", 1, "Ascii   "},    {"cw", 2, "CW      "},
      {"MCW", 3, "MCW     "},           {"SELFEC", 8, "SelFec  "},   {"NAVTEX", 9, "Navtex  "},
      {"VHFPKT", 11, "VHFPkt  "},       {"PACTOR", 13, "Pactor  "},  {"LSB", 30, "LSB     "},
      {"usb", 31, "USB     "},          {"SSB", 32, "SSB     "},     {"FM", 33, "FM      "},
      {"SSTV", 34, "SSTV    "},         {"AM", 35, "AM      "},      {"ATV", 36, "ATV     "},
      {"RTTY", 0, "Baudot  "},          {"rtty", 0, "Baudot  "},     {"FT8", 40, "FT8     "},
      {"ft4", 41, "FT4     "},         {"PSK31", 42, "PSK31   "},  {"BPSK31", 42, "PSK31   "},
      {"js8", 43, "JS8     "},         {"MFSK", 44, "MFSK    "},   {"Olivia", 45, "Olivia  "},
      {"JT65", 46, "JT65    "},        {"DigVoice", 47, "DigVoice"}, {"dv", 47, "DigVoice"},
      {"FT", -15, "        "},         {"PSK", -15, "        "},   {"JS8CALL", -15, "        "},
      {"", -15, "        "},        {" CW", -15, "        "},
      {"GTORFECX", -15, "        "},     // 8 characters, no entry
      {"GTORARQXYZ", -15, "        "},   // cut to 8: "GTORARQX"
      {"SSB     junk", 32, "SSB     "},  // cut after 8 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ModeCode(c.typed), c.code);
    EXPECT_EQ(ModeName(ModeCode(c.typed)), c.shown);
  }
}

TEST(ModeNameTest, CodesWithoutATypedText) {
  struct Case {
    int code;
    std::string_view shown;
  };
  // Codes 5, 14 to 16, 18 and 19 have no typed text in the table above and still need a name. The
  // others tested here lie in gaps or outside the range and show blanks.
  const Case cases[] = {{5, "Amtor   "},  {14, "Pactor  "}, {15, "Pactor  "}, {16, "Pactor  "},
                        {18, "GTOR    "}, {19, "GTOR    "}, {20, "        "}, {29, "        "},
                        {37, "        "}, {39, "        "}, {48, "        "}, {-1, "        "},
                        {255, "        "}};
  for (const Case& c : cases) EXPECT_EQ(ModeName(c.code), c.shown) << c.code;
}

// A contact shown on the form and saved unchanged goes through ModeName and
// ModeCode: every code with a name of its own must come back as itself.
TEST(ModeNameTest, EveryShownNameTypesBackToItsCode) {
  // The loop runs well past both ends of the codes in use, so a name given by mistake to an
  // outside code would be caught as well.
  for (int code = -20; code < 300; ++code) {
    std::string shown = ModeName(code);
    if (shown == "        ") continue;
    std::int16_t back = ModeCode(shown);
    // These codes show the name of a neighbour: 4 is shown as "Amtor   ", which types back to 7.
    // For them the test asks only that some known mode comes back.
    bool shares_a_name = (code >= 4 && code <= 6) || (code >= 14 && code <= 16) || (code >= 18 && code <= 19);
    if (shares_a_name)
      EXPECT_NE(back, kNoMode) << code;
    else
      EXPECT_EQ(back, code) << code << " shown as " << shown;
  }
}

TEST(ModeKindTest, ClassesOfOldAndNewCodes) {
  struct Case {
    int code;
    ModeKind kind;
  };
  // Having a name does not decide the kind: 34 and 36 are named SSTV and ATV but count as other.
  // The unnamed codes 20 and 48 are other too, and 47 is voice although its neighbour 46 is
  // digital.
  const Case cases[] = {{0, ModeKind::kDigital},  {1, ModeKind::kDigital},  {2, ModeKind::kCw},
                        {3, ModeKind::kCw},       {19, ModeKind::kDigital}, {20, ModeKind::kOther},
                        {30, ModeKind::kVoice},   {33, ModeKind::kVoice},   {34, ModeKind::kOther},
                        {35, ModeKind::kVoice},   {36, ModeKind::kOther},   {40, ModeKind::kDigital},
                        {46, ModeKind::kDigital}, {47, ModeKind::kVoice},   {48, ModeKind::kOther},
                        {kNoMode, ModeKind::kOther}};
  for (const Case& c : cases) EXPECT_EQ(ModeKindOf(c.code), c.kind) << c.code;
}

}  // namespace
}  // namespace kesto::logdata
