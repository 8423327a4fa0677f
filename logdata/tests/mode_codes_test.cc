#include "logdata/mode_codes.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kesto::logdata {
namespace {

TEST(ModeCodeTest, TypedTextsAndTheirNames) {
  struct Case {
    std::string_view typed;
    int code;
    std::string_view shown;
  };
  const Case cases[] = {
      {"amtor", 7, "Amtor   "},         {"FEC", 4, "Amtor   "},      {"ARQ", 6, "Amtor   "},
      {"GTORFEC", 17, "GTOR    "},      {"gtorarq", 17, "GTOR    "}, {"GTOR", 17, "GTOR    "},
      {"HF PKT", 10, "HF Pkt  "},       {"hfpkt", 10, "HF Pkt  "},   {"SIG-ID", 12, "SIAM    "},
      {"Baudot", 0, "Baudot  "},        {"ASCII", 1, "Ascii   "},    {"cw", 2, "CW      "},
      {"MCW", 3, "MCW     "},           {"SELFEC", 8, "SelFec  "},   {"NAVTEX", 9, "Navtex  "},
      {"VHFPKT", 11, "VHFPkt  "},       {"PACTOR", 13, "Pactor  "},  {"LSB", 30, "LSB     "},
      {"usb", 31, "USB     "},          {"SSB", 32, "SSB     "},     {"FM", 33, "FM      "},
      {"SSTV", 34, "SSTV    "},         {"AM", 35, "AM      "},      {"ATV", 36, "ATV     "},
      {"RTTY", -15, "        "},        {"", -15, "        "},       {" CW", -15, "        "},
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
  const Case cases[] = {{5, "Amtor   "},  {14, "Pactor  "}, {15, "Pactor  "}, {16, "Pactor  "},
                        {18, "GTOR    "}, {19, "GTOR    "}, {20, "        "}, {29, "        "},
                        {37, "        "}, {-1, "        "}, {255, "        "}};
  for (const Case& c : cases) EXPECT_EQ(ModeName(c.code), c.shown) << c.code;
}

}  // namespace
}  // namespace kesto::logdata
