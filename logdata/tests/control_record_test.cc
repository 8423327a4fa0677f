/*
 * Pins down the 200-byte control record: the exact bytes of a new one, the reversible scrambling
 * of the call sign, and which offsets the setters may touch. The tests start from NewControlRecord
 * where they need a record, change it through the setters or by raw offset, and read it back both
 * through the accessors and as bytes, so a shifted field shows even if setter and getter agree
 * with each other.
 */
#include "logdata/control_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kesto::logdata {
namespace {

using namespace std::string_view_literals;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

TEST(ControlRecordTest, NewControlRecordByteByByte) {
  // The sv suffix keeps the embedded NULs; a string built from a plain literal would end at the
  // first one.
  const std::string expected = std::string("CONTROL\0     "sv)  // 0-12
                               + std::string("\0    "sv)        // 13-17
                               + Spaces(10)                     // 18-27
                               + std::string("\0\0\0\0"sv)      // 28-31
                               + Spaces(10)                     // 32-41 UserCall
                               + Spaces(40) + '\0'              // 42-82
                               + Spaces(9)                      // 83-91
                               + std::string(
                                     "\x04\x0b\x00\xff\x0e\x00\x07\x00\x0a\x07"
                                     "\x00\x00\x07\x0a\x00\xff\x04\x0f\x00\x07"sv)  // 92-111
                               + Spaces(71) + '\0'                                  // 112-183
                               + std::string("\0\0"sv)                              // 184-185
                               + std::string("0000\0"sv)                            // 186-190
                               + std::string("000000\0"sv)                          // 191-197
                               + std::string("\0 "sv);  // 198, 199 SetupMark
  // Checks the sum of the pieces first, so that a miscounted run of blanks is not taken for a
  // fault in the record.
  ASSERT_EQ(expected.size(), 200u);
  const LogRecord record = NewControlRecord();
  EXPECT_EQ(std::string(record.begin(), record.end()), expected);
  EXPECT_TRUE(IsControlRecord(record));
  EXPECT_TRUE(UserCallBlank(record));
  EXPECT_FALSE(ColourAreaBlank(record));
  EXPECT_EQ(GetByte(record, control::PrinterType), ' ');
}

// Each byte is XORed with the key byte of its position and with 0x80, so a second pass cancels the
// first. The third sample holds bytes such as 0, 0x80 and 0xFF to show that this does not depend
// on the input being text.
TEST(ControlRecordTest, ScramblingTwiceGivesTheBytesBack) {
  const std::array<std::uint8_t, 6> calls[] = {
      {'W', '1', 'A', 'W', ' ', ' '}, {'D', 'L', '1', 'A', 'B', 'C'}, {0, 0x7F, 0x80, 0xFF, 1, 2}};
  for (const auto& call : calls) {
    const auto once = ScrambleCall(call);
    EXPECT_NE(once, call);
    EXPECT_EQ(ScrambleCall(once), call);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(once[i], call[i] ^ kCallSignKey[i] ^ 0x80);
    }
  }
}

TEST(ControlRecordTest, StoreSettingsChangesOnlyItsFields) {
  LogRecord record = NewControlRecord();
  const LogRecord before = record;
  StoreSettings(record, "W1AW", "-5", 2);
  EXPECT_EQ(UserCallText(record), "W1AW  ");
  EXPECT_FALSE(UserCallBlank(record));
  const std::array<std::uint8_t, 6> plain = {'W', '1', 'A', 'W', ' ', ' '};
  const auto scrambled = ScrambleCall(plain);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(record[32 + i], scrambled[i]) << i;
  // The call field is 10 bytes wide, from 32 to 41, but only the first 6 are scrambled; the last 4
  // stay plain blanks.
  EXPECT_EQ(RawText(record, TextField{38, 4}), "    ");
  EXPECT_EQ(TimeZoneText(record), "-5 ");
  EXPECT_EQ(TimeZoneHours(record), -5);
  EXPECT_EQ(record[122], 2);
  EXPECT_EQ(record[199], '1');
  // Every byte outside the call (32-41), the time zone (89-91), offset 122 and the setup mark
  // (199) must equal the copy taken before the call.
  for (std::size_t i = 0; i < 200; ++i) {
    const bool setting = (i >= 32 && i < 42) || (i >= 89 && i < 92) || i == 122 || i == 199;
    if (!setting) {
      EXPECT_EQ(record[i], before[i]) << "offset " << i;
    }
  }
}

// The call is cut to 6 characters and the time zone to 3, so "-10.5" is stored as "-10". A fourth
// character would land on offset 92, the first colour entry.
TEST(ControlRecordTest, LongSettingsAreCut) {
  LogRecord record = NewControlRecord();
  StoreSettings(record, "VE3ABCD", "-10.5", 0);
  EXPECT_EQ(UserCallText(record), "VE3ABC");
  EXPECT_EQ(TimeZoneText(record), "-10");
  EXPECT_EQ(record[92], 4);  // the colour table after TimeZone is untouched
}

TEST(ControlRecordTest, TimeZoneHoursRounds) {
  struct Case {
    std::string_view text;
    int hours;
  };
  // A half rounds away from zero: 5.5 gives 6 and -.5 gives -1, where rounding to even would give
  // 0. A blank field counts as 0.
  const Case cases[] = {{"5  ", 5}, {"5.5", 6}, {"-7 ", -7}, {"-.5", -1}, {"   ", 0}, {"12 ", 12}};
  for (const Case& c : cases) {
    LogRecord record = NewControlRecord();
    SetText(record, control::TimeZone, c.text);
    EXPECT_EQ(TimeZoneHours(record), c.hours) << c.text;
  }
}

TEST(ControlRecordTest, ColourEntries) {
  LogRecord record = NewControlRecord();
  EXPECT_EQ(ColourEntry(record, 0), 4);
  // Entry 3 is the byte 255 at offset 95, which reads as -1, not as its low 4 bits.
  EXPECT_EQ(ColourEntry(record, 3), -1);
  EXPECT_EQ(ColourEntry(record, 19), 7);
  record[92 + 5] = 0x3C;  // only the low 4 bits count
  EXPECT_EQ(ColourEntry(record, 5), 12);
  SetColourEntry(record, 3, 9);
  SetColourEntry(record, 4, -1);
  EXPECT_EQ(record[95], 9);
  EXPECT_EQ(record[96], 255);
  // The table has 20 entries, 0 to 19, at offsets 92 to 111; reading past its end gives -1.
  EXPECT_EQ(ColourEntry(record, 20), -1);
  SetColourEntry(record, 20, 1);  // outside the table: nothing written
  EXPECT_EQ(record[112], ' ');

  SetText(record, kColourArea, "");
  EXPECT_TRUE(ColourAreaBlank(record));
}

}  // namespace
}  // namespace kesto::logdata
