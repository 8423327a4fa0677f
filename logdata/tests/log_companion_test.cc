/*
 * Checks the companion file KESTO.ADX, which holds extra named fields for log contacts as a header
 * followed by appended entries. An entry belongs to a contact by its record number and its stamp,
 * the stored time and date, and the latest entry for a number decides. The tests compare the
 * encoding with bytes built by hand, then follow appending, loading, finding, carrying and
 * clearing. They also separate a torn last entry, which the next append removes, from damage,
 * which makes loading and appending fail. Tests that touch the file start with a TempDir, because
 * the companion goes by a fixed relative name.
 */
#include "logdata/log_companion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "logdata/companion_check.h"
#include "logdata/record_codec.h"
#include "logdata/tests/temp_dir.h"

namespace kesto::logdata {
namespace {

using testing::TempDir;

std::string Text(const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); }
void Write(const std::string& name, const std::string& bytes) {
  testing::WriteAll(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// Returns the packed form because the stamp is made of stored bytes, NULs included. The call is
// the same in each record, so two of them differ only by the time and date that make up the stamp.
LogRecord Stored(std::string_view time, std::string_view date) {
  LogRecord r = EmptyContact();
  SetText(r, field::Call, "DL1AB");
  SetText(r, field::Time, time);
  SetText(r, field::Date, date);
  return PackRecord(r);
}

// One entry written out by hand: record 2, the stamp "1845\0" "031524\0",
// two fields GRIDSQUARE=JO62 and TIME_ON=184512, then the CRC-32C.
std::string HandMadeEntry() {
  std::string body;
  body += std::string("\x02\x00\x00\x00", 4);
  // The literal is split because "\0031" would be read as the octal escape \003 followed by "1".
  // The length is given, here 5 + 7 = 12, since the constructor without one stops at the first
  // NUL.
  body += std::string(
      "1845\0"
      "031524\0",
      12);
  body += std::string("\x02\x00", 2);
  // A field is a one-byte name length, the name, a four-byte value length with the low byte first,
  // and the value: 1 + 10 + 4 + 4 = 19 bytes.
  body += std::string("\x0AGRIDSQUARE\x04\x00\x00\x00JO62", 19);
  // Split for a similar reason: a hex escape takes in all the hex digits that follow, so
  // "\x00184512" would be one escape.
  body += std::string(
      "\x07TIME_ON\x06\x00\x00\x00"
      "184512",
      18);
  const std::uint32_t crc = Crc32c(body.data(), body.size());
  std::string entry;
  // The size counts the body and the checksum but not itself: 55 + 4 = 59, which makes the whole
  // entry 63 bytes long.
  const std::uint32_t size = static_cast<std::uint32_t>(body.size() + 4);
  for (int i = 0; i < 4; ++i) entry += static_cast<char>(size >> (8 * i));
  entry += body;
  for (int i = 0; i < 4; ++i) entry += static_cast<char>(crc >> (8 * i));
  return entry;
}

TEST(LogCompanionTest, EncodesTheDocumentedBytes) {
  EXPECT_EQ(CompanionHeader(), std::string("KESTOADX\x01\x00\x00\x00\x00\x00\x00\x00", 16));
  EXPECT_EQ(Crc32c("123456789", 9), 0xE3069283u);  // the check value of CRC-32C
  EXPECT_EQ(Crc32c("", 0), 0u);
  // Every length and alignment against the bitwise definition.
  std::string bytes;
  // 37 is odd, so the low byte runs through all 256 values before it repeats.
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 37 + 11);
  for (std::size_t from = 0; from < 9; ++from) {
    // Sizes in steps of 7 still meet every remainder modulo 8, so a routine that works on several
    // bytes at a time has its leftover bytes tested too.
    for (std::size_t size = 0; from + size <= bytes.size(); size += 7) {
      std::uint32_t c = 0xFFFFFFFFu;
      for (std::size_t i = from; i < from + size; ++i) {
        c ^= static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
      }
      ASSERT_EQ(Crc32c(bytes.data() + from, size), ~c) << from << " " << size;
    }
  }
  std::string out;
  const LogRecord r = Stored("1845", "031524");
  AppendCompanionEntry(out, 2, StampOf(r), {{"GRIDSQUARE", "JO62"}, {"TIME_ON", "184512"}});
  EXPECT_EQ(out, HandMadeEntry());
}

TEST(LogCompanionTest, TheLatestStampedEntryIsTheContactsAndATornTailIsCut) {
  TempDir dir;
  const LogRecord two = Stored("1845", "031524"), three = Stored("0000", "010100");
  std::string entries;
  AppendCompanionEntry(entries, 2, StampOf(two), {{"GRIDSQUARE", "JO62"}});
  AppendCompanionEntry(entries, 3, StampOf(three), {{"STATE", "CT"}});
  // The second entry for record 2 supersedes the first, so Find must return JO63 and not JO62. The
  // entry for record 3 lies between them, which shows that the order counts per record number.
  AppendCompanionEntry(entries, 2, StampOf(two), {{"GRIDSQUARE", "JO63"}, {"CNTY", "X"}});
  std::string error;
  ASSERT_TRUE(AppendToCompanion(entries, error)) << error;
  Companion c;
  ASSERT_TRUE(c.Load(error)) << error;
  CompanionFields f = c.Find(2, two);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].value, "JO63");
  EXPECT_EQ(c.Find(3, three).size(), 1u);
  EXPECT_TRUE(c.Find(2, three).empty());  // another contact took number 2
  EXPECT_TRUE(c.Find(4, three).empty());

  // A kill at every byte of an append: the entries before it stay, the next
  // append cuts the torn one off.
  const std::string whole = Text(testing::ReadAll("KESTO.ADX"));
  std::string last;
  AppendCompanionEntry(last, 3, StampOf(three), {});  // clears contact 3
  // Starts at 1 and stops before the full size, because neither a missing nor a complete entry is
  // torn.
  for (std::size_t cut = 1; cut < last.size(); ++cut) {
    SCOPED_TRACE(cut);
    // The file is written afresh for each cut, since the append further down has completed it in
    // the turn before.
    Write("KESTO.ADX", whole + last.substr(0, cut));
    ASSERT_TRUE(c.Load(error)) << error;
    EXPECT_EQ(c.Find(3, three).size(), 1u);
    const CompanionCheck check = CheckCompanionFile("KESTO.ADX");
    // A torn tail is no fault: the check reports it but still calls the file ok.
    EXPECT_TRUE(check.ok && check.torn) << check.fault;
    ASSERT_TRUE(AppendToCompanion(last, error)) << error;
    EXPECT_EQ(Text(testing::ReadAll("KESTO.ADX")), whole + last);
  }
  // c still holds what it read before the last append, so it is loaded again. The entry without
  // fields is now complete, and as the latest for record 3 it hides the STATE entry before it.
  ASSERT_TRUE(c.Load(error));
  EXPECT_TRUE(c.Find(3, three).empty());
}

// A contact's date or time typed anew: its fields follow it to the new stamp.
TEST(LogCompanionTest, AnEditedDateOrTimeCarriesTheFields) {
  TempDir dir;
  const LogRecord before = Stored("1845", "031524"), after = Stored("1900", "031524");
  std::string error;
  EXPECT_TRUE(CarryCompanionFields(2, before, after, error));  // no companion: nothing
  EXPECT_FALSE(std::filesystem::exists("KESTO.ADX"));
  std::string entries;
  AppendCompanionEntry(entries, 2, StampOf(before), {{"GRIDSQUARE", "JO62"}});
  ASSERT_TRUE(AppendToCompanion(entries, error)) << error;
  const std::string once = Text(testing::ReadAll("KESTO.ADX"));
  ASSERT_TRUE(CarryCompanionFields(2, before, before, error));  // same stamp: nothing
  EXPECT_EQ(Text(testing::ReadAll("KESTO.ADX")), once);
  ASSERT_TRUE(CarryCompanionFields(2, before, after, error)) << error;
  Companion c;
  ASSERT_TRUE(c.Load(error)) << error;
  ASSERT_EQ(c.Find(2, after).size(), 1u);
  EXPECT_EQ(c.Find(2, after)[0].value, "JO62");
  // The old stamp no longer finds anything, so a different contact with that time and date does
  // not pick up the fields.
  EXPECT_TRUE(c.Find(2, before).empty());
}

// An add undone: the entries of its numbers are cleared, whatever their
// stamp, so a later contact of the same date and time inherits nothing.
TEST(LogCompanionTest, AnUndoneAddClearsItsNumbers) {
  TempDir dir;
  const LogRecord r = Stored("1845", "031524");
  std::string entries, error;
  for (std::int32_t n : {2, 3, 4}) AppendCompanionEntry(entries, n, StampOf(r), {{"NOTE", "x"}});
  ASSERT_TRUE(AppendToCompanion(entries, error)) << error;
  // The given number is included: 3 and 4 are cleared and 2 keeps its field.
  ASSERT_TRUE(ClearCompanionFrom(3, error)) << error;
  Companion c;
  ASSERT_TRUE(c.Load(error)) << error;
  EXPECT_EQ(c.Find(2, r).size(), 1u);
  EXPECT_TRUE(c.Find(3, r).empty());
  EXPECT_TRUE(c.Find(4, r).empty());
  const std::string once = Text(testing::ReadAll("KESTO.ADX"));
  ASSERT_TRUE(ClearCompanionFrom(5, error));  // nothing there: nothing written
  EXPECT_EQ(Text(testing::ReadAll("KESTO.ADX")), once);
}

TEST(LogCompanionTest, DamageIsFoundByTheCheckAndRefusedByWriters) {
  TempDir dir;
  const LogRecord two = Stored("1845", "031524");
  std::string image = CompanionHeader() + HandMadeEntry() + HandMadeEntry();
  const CompanionCheck sound = CheckCompanionImage(image);
  EXPECT_TRUE(sound.ok);
  // The same entry stands twice in the image. Both count as entries, but they describe one
  // contact, and the fields are those of one entry, 2 and not 4.
  EXPECT_EQ(sound.entries, 2);
  EXPECT_EQ(sound.contacts, 1);
  EXPECT_EQ(sound.fields, 2);
  // Against a log: record 2 stamped so is the contact's own; a log whose
  // record 2 has another time makes the entry stale.
  std::string log(400, '\0');
  // Records are 200 bytes long and numbered from 1, so record 2 starts at offset 200.
  std::copy(two.begin(), two.end(), log.begin() + 200);
  EXPECT_EQ(CheckCompanionImage(image, log).stale, 0);
  log[200 + 186] = '2';
  EXPECT_EQ(CheckCompanionImage(image, log).stale, 1);

  // Offsets count from the start of the file, where the header takes 16 bytes. Byte 26 lies in the
  // first entry's stamp, so only the checksum can show the change. Setting byte 17 turns the size
  // 59 into 32571, far more than the 126 bytes after the header, and this must be reported as
  // damage, not as a torn tail.
  struct Case {
    const char* what;
    std::size_t at;
    char byte;
    const char* fault;
  } cases[] = {
      {"a checksum", 16 + 10, 'X', "byte 16: the entry's checksum is wrong"},
      {"a size", 16 + 1, '\x7F', "byte 16: an entry size of"},
      {"the magic", 3, 'x', "byte 0: not a companion file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = image;
    bad[c.at] = c.byte;
    const CompanionCheck check = CheckCompanionImage(bad);
    EXPECT_FALSE(check.ok);
    // Searching backwards from position 0 makes this a prefix test, so the rest of the message,
    // such as the size found, is left open.
    EXPECT_EQ(check.fault.rfind(c.fault, 0), 0u) << check.fault;
    Write("KESTO.ADX", bad);
    Companion companion;
    std::string error;
    EXPECT_FALSE(companion.Load(error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  }
  // A record number no log reaches, in a sound entry.
  {
    // The entry is built by the normal encoder, so its checksum is right and only the range of the
    // record number can be at fault.
    std::string huge = CompanionHeader();
    AppendCompanionEntry(huge, 1 << 30, StampOf(two), {{"STATE", "CT"}});
    const CompanionCheck check = CheckCompanionImage(huge);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.fault, "byte 16: record number 1073741824");
  }
  std::string bad = image;
  bad[17] = '\x7F';
  Write("KESTO.ADX", bad);
  std::string error;
  // The entry to be added is sound; the append fails because of the file. The file must then stay
  // byte for byte as it was: taking the bad size for a torn tail would cut off both entries.
  EXPECT_FALSE(AppendToCompanion(HandMadeEntry(), error));
  EXPECT_EQ(Text(testing::ReadAll("KESTO.ADX")), bad);
}

}  // namespace
}  // namespace kesto::logdata
