/*
 * Checks table by table how a rig's reported frequency and mode turn into the text and codes of
 * the log.
 */
#include "kesto/entry/rig_proposal.h"

#include <gtest/gtest.h>

namespace kesto::entry {
namespace {

TEST(RigProposalTest, FrequencyInKilohertzWithTwoDecimals) {
  // The rows near half a hundredth pin the rounding: 3573.123 kHz goes down to .12, the tie
  // 3573.125 goes up to .13, and 1838.995 carries over to 1839.00.
  const std::pair<std::int64_t, const char*> cases[] = {
      {14074000, "14074.00"}, {7030000, "7030.00"},   {3573123, "3573.12"},
      {3573125, "3573.13"},   {144300000, "144300.00"}, {1838995, "1839.00"},
      {500, "0.50"},
  };
  for (const auto& [hz, text] : cases) EXPECT_EQ(RigFrequencyText(hz), text) << hz;
}

TEST(RigProposalTest, ModesInTheLogsTerms) {
  constexpr std::int16_t kPsk = 1;  // any digital code the operator used last
  struct Case {
    const char* rig;
    std::optional<std::int16_t> last_digital;
    std::optional<std::int16_t> code;
  };
  // FAX and the empty name give no code even with a digital code at hand, so that code serves the
  // PKT modes and is no general fallback. Case counts: USB gives 31, usb nothing.
  const Case cases[] = {
      {"USB", std::nullopt, 31},     {"LSB", std::nullopt, 30},   {"CW", std::nullopt, 2},
      {"CWR", std::nullopt, 2},      {"AM", std::nullopt, 35},    {"FM", std::nullopt, 33},
      {"WFM", std::nullopt, 33},     {"RTTY", std::nullopt, 0},   {"RTTYR", std::nullopt, 0},
      {"PKTUSB", kPsk, kPsk},        {"PKTLSB", kPsk, kPsk},      {"PKTFM", kPsk, kPsk},
      {"PKTUSB", std::nullopt, std::nullopt},
      {"FAX", kPsk, std::nullopt},   {"", kPsk, std::nullopt},    {"usb", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RigModeCode(c.rig, c.last_digital), c.code) << c.rig;
}

TEST(RigProposalTest, ModeBoxShowsTheDisplayNameWithoutPadding) {
  EXPECT_EQ(ModeBoxText(31), "USB");
  EXPECT_EQ(ModeBoxText(0), "Baudot");
  EXPECT_EQ(ModeBoxText(2), "CW");
}

}  // namespace
}  // namespace kesto::entry
