/*
 * Tests the conversion of one 200-byte contact between its stored form and its memory form,
 * without any file. Packing trims texts and ends short ones with a NUL; unpacking pads them with
 * blanks and tidies the frequency. Unpacking also converts old dates and times, and reports in
 * rewritten whether the disk image changed and has to be written back. The last test covers
 * filling up a record that was cut short.
 */
#include "logdata/record_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kesto::logdata {
namespace {

using namespace std::string_view_literals;
using namespace std::string_literals;

TEST(NormaliseFreqTest, Table) {
  struct Case {
    std::string_view stored;
    std::string_view shown;
  };
  // Leading zeros go first. If there is no point and more than three digits remain, one is put
  // before the last two: "0007040" becomes "7040" and then "70.40". The order matters: "0350" is
  // cut to "350" and stays so, where counting its four digits first would give it a point.
  const Case cases[] = {
      {"0007040", "70.40"},
      {"14070", "140.70"},
      {"14070.5", "14070.5"},
      {"014.070", "14.070"},
      {"350", "350"},
      {"", ""},
      {"1407000", "14070.00"},
      {"14070.00  ", "14070.00"},
      {"0000", ""},
      {"7040", "70.40"},
      {"0350", "350"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormaliseFreq(c.stored), c.shown) << "stored \"" << c.stored << "\"";
  }
}

// A stored contact with the given Freq, Date and Time fields (raw bytes) and
// DelMark.
LogRecord Stored(std::string_view freq, std::string_view date, std::string_view time,
                 std::uint8_t del_mark) {
  // The fields are set after packing, so that old or unusual bytes reach the record as given and
  // are not trimmed.
  LogRecord disk = PackRecord(EmptyContact());
  SetStoredText(disk, field::Call, "K1ABC");
  SetText(disk, field::Freq, freq);
  SetText(disk, field::Date, date);
  SetText(disk, field::Time, time);
  SetByte(disk, field::DelMark, del_mark);
  return disk;
}

TEST(UnpackRecordTest, FreqIsNormalisedInMemoryOnly) {
  const LogRecord disk = Stored("0007040\0  "sv, "010596\0"sv, "1234\0"sv, 0);
  UnpackedRecord u = UnpackRecord(disk);
  EXPECT_EQ(RawText(u.memory, field::Freq), "70.40     ");
  // A changed frequency alone does not count as a rewrite, so reading such a record causes no
  // write to the file.
  EXPECT_FALSE(u.rewritten);
  EXPECT_EQ(u.disk, disk);
}

TEST(UnpackRecordTest, LegacyDateTakesUnitsDigitFromDelMark) {
  struct Case {
    std::string_view date;         // the 7-byte Date field
    std::uint8_t del_mark;         // the eighth character's byte
    std::string_view memory_date;  // Date in memory afterwards
    std::uint8_t new_del_mark;     // DelMark afterwards, stored and in memory
  };
  // An old date of eight characters ran one byte over, so the year's last digit lies in DelMark.
  // If that byte has since been set to 255 or 32, the digit is lost and 0 takes its place:
  // "12/31/9" becomes 123190. The mark itself is then kept.
  const Case cases[] = {
      {"12/31/9", '5', "123195 ", 0},  // digit: last year digit, record live
      {"01/05/0", '2', "010502 ", 0},
      {"12/31/9", 255, "123190 ", 255},  // deleted since: stays deleted
      {"12/31/9", 32, "123190 ", 32},    // undeleted since: stays live
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " DelMark " + std::to_string(c.del_mark));
    UnpackedRecord u = UnpackRecord(Stored("\0"sv, c.date, "1234\0"sv, c.del_mark));
    EXPECT_TRUE(u.rewritten);
    EXPECT_EQ(RawText(u.memory, field::Date), c.memory_date);
    EXPECT_EQ(RawText(u.disk, field::Date), c.memory_date);
    EXPECT_EQ(GetByte(u.disk, field::DelMark), c.new_del_mark);
    EXPECT_EQ(GetByte(u.memory, field::DelMark), c.new_del_mark);
    EXPECT_EQ(IsDeleted(u.memory), c.new_del_mark == 255);
    // A converted record reads back as itself.
    EXPECT_FALSE(UnpackRecord(u.disk).rewritten);
  }
}

TEST(UnpackRecordTest, LegacyTimeBecomesHhmm) {
  UnpackedRecord u = UnpackRecord(Stored("\0"sv, "010596\0"sv, "23:59"sv, 0));
  EXPECT_TRUE(u.rewritten);
  EXPECT_EQ(RawText(u.memory, field::Time), "2359 ");
  EXPECT_EQ(RawText(u.disk, field::Time), "2359 ");
  // Mending the time leaves a date in the newer form untouched, with its NUL.
  EXPECT_EQ(RawText(u.disk, field::Date), "010596\0"sv);
}

TEST(PackRecordTest, TrimsEveryTextFieldAndCopiesTheRest) {
  LogRecord memory = EmptyContact();
  SetText(memory, field::Qth, "  Paris  ");
  SetText(memory, field::Cmnt, std::string(101, 'x'));
  SetInt(memory, field::Mode, -15);
  SetByte(memory, field::DelMark, 32);
  LogRecord disk = PackRecord(memory);
  // Blanks on both sides are trimmed: 5 letters, a NUL and 35 spaces make up the 41 bytes of Qth.
  EXPECT_EQ(RawText(disk, field::Qth), std::string("Paris") + '\0' + std::string(35, ' '));
  EXPECT_EQ(RawText(disk, field::Cmnt), std::string(101, 'x'));
  EXPECT_EQ(RawText(disk, field::Call), "\0            "sv);
  // -15 in 16 bits is 0xFFF1, stored low byte first, so F1 comes before FF.
  EXPECT_EQ(disk[184], 0xF1);
  EXPECT_EQ(disk[185], 0xFF);
  EXPECT_EQ(disk[198], 32);
}

// The bytes after a fragment are an empty contact's, written out by hand.
TEST(CompletePartialRecordTest, KeepsTheFragmentAndFillsTheRestLikeAnEmptyContact) {
  LogRecord fragment;
  // All 200 bytes are 'x', so any byte taken from beyond the kept part would show up in the
  // result.
  fragment.fill('x');
  // A field that was cut is finished with spaces only; each text field after it starts with a NUL.
  // With 10 bytes kept, Call gets 3 spaces for bytes 10 to 12 and SelCal begins at 13. With 195
  // kept, 3 spaces finish Date, and DelMark and QSL are 0.
  const struct {
    std::size_t kept;
    std::string rest;
  } cases[] = {
      {150, std::string(34, ' ') + "\0\0"s + "\0    "s + "\0      "s + "\0\0"s},
      {195, "   \0\0"s},
      {10, "   " + "\0    "s + "\0         "s + "\0\0\0\0"s + "\0         "s +
               ("\0"s + std::string(40, ' ')) + ("\0"s + std::string(100, ' ')) + "\0\0"s +
               "\0    "s + "\0      "s + "\0\0"s},
      {0, ""},
  };
  for (const auto& c : cases) {
    const LogRecord whole = CompletePartialRecord(fragment, c.kept);
    const std::string bytes(whole.begin(), whole.end());
    // With nothing kept, the result must be a packed empty contact in full, so the empty rest in
    // the table is not used.
    if (c.kept == 0) {
      EXPECT_EQ(whole, PackRecord(EmptyContact()));
      continue;
    }
    ASSERT_EQ(c.kept + c.rest.size(), 200u) << c.kept;
    EXPECT_EQ(bytes, std::string(c.kept, 'x') + c.rest) << "kept " << c.kept;
  }
}

}  // namespace
}  // namespace kesto::logdata
