/*
 * Exercises a log file of 200-byte records in its two forms: the packed form on disk, where a
 * short text ends in a NUL, and the memory form, where texts are filled up with blanks. The
 * fixture leaves a control record as record 1, so the first contact a test appends gets number 2.
 * Tests put a contact into current(), append or rewrite it by number, then compare current(),
 * read_buffer() and the raw bytes of KESTO.DAT. A test that plants bytes in the file itself closes
 * the log first and opens it again afterwards.
 */
#include "logdata/log_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "logdata/control_record.h"
#include "logdata/record_codec.h"
#include "logdata/tests/temp_dir.h"

namespace kesto::logdata {
namespace {

using namespace std::string_view_literals;
using namespace std::string_literals;
using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// Record numbers start at 1, so record 2 is bytes 200 up to but not including 400. The file must
// hold at least n * 200 bytes, because the range is not checked.
std::vector<unsigned char> RecordBytes(const std::vector<unsigned char>& file, int n) {
  return {file.begin() + (n - 1) * 200, file.begin() + n * 200};
}

class LogFileTest : public ::testing::Test {
 protected:
  // A log holding only a new control record.
  void SetUp() override {
    // Record 1 has to exist before a test appends, since the expected numbers (2, then 3) count
    // it.
    log_.Open();
    log_.current() = NewControlRecord();
    log_.WriteControlRecord();
  }

  // A contact in memory form, with blanks around texts that packing trims.
  LogRecord SampleContact() {
    LogRecord r = EmptyContact();
    SetText(r, field::Call, "W1AW");
    SetText(r, field::Freq, " 14070.00");
    SetInt(r, field::SntRST, 599);
    SetInt(r, field::RcvRST, 579);
    SetText(r, field::Name, "  Hiram");
    SetText(r, field::Qth, "Newington, Ct");
    SetText(r, field::Cmnt, "Test");
    SetInt(r, field::Mode, 2);
    SetText(r, field::Time, "1234");
    SetText(r, field::Date, "010596");
    SetByte(r, field::QSL, kQslHeWants | kQslReceived);
    return r;
  }

  // dir_ stands before log_ so that the temporary directory is current before the log object
  // exists, and is still there when log_ is destroyed, members being destroyed in reverse order.
  TempDir dir_;
  LogFile log_;
};

TEST_F(LogFileTest, AppendWritesThePackedLayout) {
  log_.current() = SampleContact();
  ASSERT_EQ(log_.AppendRecord(), 2);
  // The sv suffix keeps the bytes after an embedded NUL, where a plain literal would end the
  // string. Numbers are stored low byte first: 599 is 0x0257 and becomes 57 02.
  const std::string expected = std::string("W1AW\0        "sv)        // Call, 13
                               + std::string("\0    "sv)              // SelCal, 5
                               + std::string("14070.00\0 "sv)         // Freq, 10
                               + std::string("\x57\x02\x43\x02"sv)    // SntRST 599, RcvRST 579
                               + std::string("Hiram\0    "sv)         // Name, 10
                               + "Newington, Ct" + '\0' + Spaces(27)  // Qth, 41
                               + "Test" + '\0' + Spaces(96)           // Cmnt, 101
                               + std::string("\x02\x00"sv)            // Mode 2
                               + std::string("1234\0"sv)              // Time, 5
                               + std::string("010596\0"sv)            // Date, 7
                               + std::string("\x00\x05"sv);           // DelMark 0, QSL 5
  ASSERT_EQ(expected.size(), 200u);
  log_.Close();
  EXPECT_EQ(RecordBytes(ReadAll("KESTO.DAT"), 2), Bytes(expected));
}

TEST_F(LogFileTest, AppendKeepsMemoryFormAndNumbersFromFileLength) {
  EXPECT_EQ(log_.RecordCount(), 1);
  LogRecord contact = SampleContact();
  log_.current() = contact;
  // AppendRecord must leave both buffers as they were, so the second append below writes the same
  // contact again without refilling current().
  const LogRecord buffer_before = log_.read_buffer();
  EXPECT_EQ(log_.AppendRecord(), 2);
  EXPECT_EQ(log_.current(), contact);
  EXPECT_EQ(log_.read_buffer(), buffer_before);
  EXPECT_EQ(log_.AppendRecord(), 3);
  EXPECT_EQ(log_.RecordCount(), 3);
}

// No byte of a partial last record is written over: it is made whole and
// the contact goes after it.
TEST_F(LogFileTest, AppendAfterPartialTrailingRecordKeepsIt) {
  log_.Close();
  std::vector<unsigned char> file = ReadAll("KESTO.DAT");
  // The control record takes 200 bytes, so a length of 300 leaves 100 bytes of an unfinished
  // record 2. RecordCount() counts whole records and stays at 1.
  file.resize(300, 'x');
  WriteAll("KESTO.DAT", file);
  log_.Open();
  EXPECT_EQ(log_.RecordCount(), 1);
  EXPECT_EQ(log_.PartialRecordBytes(), 100u);
  log_.current() = SampleContact();
  EXPECT_EQ(log_.AppendRecord(), 3);
  EXPECT_EQ(log_.RecordCount(), 3);
  EXPECT_EQ(log_.PartialRecordBytes(), 0u);
  EXPECT_EQ(log_.CompletePartialRecord(), 0u);  // whole now: nothing more is written
  log_.Close();
  const std::vector<unsigned char> after = ReadAll("KESTO.DAT");
  ASSERT_EQ(after.size(), 600u);
  // Record 2: the 100 bytes kept, then the rest of an empty contact: Cmnt
  // spaces to 183, Mode 0, Time and Date a NUL and spaces, DelMark and QSL 0.
  std::vector<unsigned char> record2(100, 'x');
  // The tail is 84 spaces for bytes 100 to 183, then 2 + 5 + 7 + 2 bytes, which makes up the
  // missing 100.
  const std::string rest = Spaces(84) + "\0\0"s + "\0    "s + "\0      "s + "\0\0"s;
  record2.insert(record2.end(), rest.begin(), rest.end());
  EXPECT_EQ(RecordBytes(after, 2), record2);
  const LogRecord packed = PackRecord(SampleContact());
  EXPECT_EQ(RecordBytes(after, 3), std::vector<unsigned char>(packed.begin(), packed.end()));
}

TEST_F(LogFileTest, CallFillingTheFieldHasNoNulAndReadsBackUnchanged) {
  struct Case {
    std::string_view call;
    std::string_view stored;
  };
  const Case cases[] = {
      {"VE3ABCDEFGHIJ", "VE3ABCDEFGHIJ"sv},  // 13 characters: no NUL
      {"VE3ABCDEFGHI", "VE3ABCDEFGHI\0"sv},  // 12 characters: NUL in the last byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    log_.current() = SampleContact();
    SetText(log_.current(), field::Call, c.call);
    const std::int32_t n = log_.AppendRecord();
    log_.ReadRecord(n);
    EXPECT_EQ(RawText(log_.read_buffer(), field::Call), c.stored);
    EXPECT_EQ(GetText(log_.current(), field::Call), c.call);
  }
}

TEST_F(LogFileTest, ReadRecordUnpacksIntoMemoryFormAndKeepsDiskImage) {
  log_.current() = SampleContact();
  const std::int32_t n = log_.AppendRecord();
  // Clearing current() first makes sure the values checked below come from the read and are not
  // left over from the append.
  log_.current() = EmptyContact();
  log_.ReadRecord(n);
  const LogRecord& cur = log_.current();
  EXPECT_EQ(RawText(cur, field::Call), "W1AW         ");
  EXPECT_EQ(RawText(cur, field::SelCal), "     ");
  EXPECT_EQ(RawText(cur, field::Name), "Hiram     ");
  EXPECT_EQ(RawText(cur, field::Date), "010596 ");
  EXPECT_EQ(GetInt(cur, field::SntRST), 599);
  EXPECT_EQ(GetInt(cur, field::Mode), 2);
  EXPECT_EQ(GetByte(cur, field::QSL), kQslHeWants | kQslReceived);
  EXPECT_EQ(RawText(log_.read_buffer(), field::Name), "Hiram\0    "sv);
}

TEST_F(LogFileTest, WriteRecordRewritesInPlaceWithDelMark) {
  log_.current() = SampleContact();
  log_.AppendRecord();
  log_.AppendRecord();
  log_.ReadRecord(2);
  SetText(log_.current(), field::Name, "Joe");
  SetByte(log_.current(), field::DelMark, kDelMarkDeleted);
  // WriteRecord also leaves the packed form in read_buffer(), as the next check shows: Joe, a NUL
  // and 6 spaces fill the 10 bytes of Name.
  log_.WriteRecord(2);
  EXPECT_EQ(RawText(log_.read_buffer(), field::Name), "Joe\0      "sv);
  EXPECT_EQ(log_.RecordCount(), 3);
  log_.ReadRecord(2);
  EXPECT_EQ(GetText(log_.current(), field::Name), "Joe");
  EXPECT_TRUE(IsDeleted(log_.current()));
  log_.ReadRecord(3);
  EXPECT_EQ(GetText(log_.current(), field::Name), "Hiram");
}

// Deletion is an exact match on 255, not a test for nonzero: 1, 32 and 254 leave the contact live.
TEST_F(LogFileTest, OnlyDelMark255IsDeleted) {
  for (int mark : {0, 32, 1, 254, 255}) {
    SCOPED_TRACE(mark);
    LogRecord r = EmptyContact();
    SetByte(r, field::DelMark, static_cast<std::uint8_t>(mark));
    EXPECT_EQ(IsDeleted(r), mark == 255);
  }
}

// Record 1 is not a contact, so its bytes must not go through the unpacking that turns NULs into
// blanks; both buffers get the same image.
TEST_F(LogFileTest, ControlRecordIsCopiedRaw) {
  log_.ReadRecord(1);
  EXPECT_EQ(log_.current(), NewControlRecord());
  EXPECT_EQ(log_.read_buffer(), NewControlRecord());
}

TEST_F(LogFileTest, LegacyTimeIsRewrittenOnDiskAtOnce) {
  LogRecord r = SampleContact();
  SetText(r, field::Time, "12:34");
  log_.current() = r;
  // "12:34" takes up the 5 bytes of Time, with no room for a NUL. Its colon lies at offset 186 + 2
  // = 188.
  const std::int32_t n = log_.AppendRecord();
  EXPECT_EQ(RecordBytes(ReadAll("KESTO.DAT"), n)[186 + 2], ':');

  log_.ReadRecord(n);
  EXPECT_EQ(RawText(log_.current(), field::Time), "1234 ");
  // On disk: 1234 and a space, no NUL; nothing else of the record changed.
  const std::vector<unsigned char> on_disk = RecordBytes(ReadAll("KESTO.DAT"), n);
  EXPECT_EQ(std::string(on_disk.begin() + 186, on_disk.begin() + 191), "1234 ");
  LogRecord packed = PackRecord(r);
  // Set after packing, because packing would trim the trailing blank and put a NUL in its place.
  SetText(packed, field::Time, "1234 ");
  EXPECT_EQ(on_disk, std::vector<unsigned char>(packed.begin(), packed.end()));

  // The next read finds no ":" and writes nothing.
  log_.ReadRecord(n);
  EXPECT_EQ(RawText(log_.current(), field::Time), "1234 ");
  EXPECT_EQ(RecordBytes(ReadAll("KESTO.DAT"), n), on_disk);
}

TEST_F(LogFileTest, LegacyDateIsMendedOnDiskAndTheRecordStaysLive) {
  // An older writer put "12/31/95" into the 7-byte Date: its "5" sits on
  // the DelMark byte.
  log_.current() = SampleContact();
  const std::int32_t n = log_.AppendRecord();
  LogRecord legacy = PackRecord(log_.current());
  SetText(legacy, field::Date, "12/31/9");
  // DelMark at byte 198 directly follows the Date bytes 191 to 197, so an eighth date character
  // lands there.
  SetByte(legacy, field::DelMark, '5');
  log_.Close();
  std::vector<unsigned char> file = ReadAll("KESTO.DAT");
  std::copy(legacy.begin(), legacy.end(), file.begin() + (n - 1) * 200);
  WriteAll("KESTO.DAT", file);
  log_.Open();

  log_.ReadRecord(n);
  EXPECT_EQ(RawText(log_.current(), field::Date), "123195 ");
  EXPECT_FALSE(IsDeleted(log_.current()));
  const std::vector<unsigned char> on_disk = RecordBytes(ReadAll("KESTO.DAT"), n);
  EXPECT_EQ(std::string(on_disk.begin() + 191, on_disk.begin() + 198), "123195 ");
  // Mending the date also has to turn the stray '5' back into 0, while QSL in the next byte keeps
  // its bits.
  EXPECT_EQ(on_disk[198], 0);
  EXPECT_EQ(on_disk[199], kQslHeWants | kQslReceived);
}

// Readers that keep tables of the log tell an append (the count grows) from
// a change to a stored contact (rewrites moves).
TEST_F(LogFileTest, RewritesCountWritesOverContactsButNotAppends) {
  const std::uint64_t start = log_.rewrites();
  log_.current() = SampleContact();
  const std::int32_t n = log_.AppendRecord();
  log_.AppendRecord();
  EXPECT_EQ(log_.rewrites(), start);
  log_.ReadRecord(n);
  EXPECT_EQ(log_.rewrites(), start);
  log_.WriteRecord(n);
  EXPECT_EQ(log_.rewrites(), start + 1);
  log_.WriteReadBuffer(n);
  EXPECT_EQ(log_.rewrites(), start + 2);
  // The writer's adds go after the last record; a write over one counts.
  const LogRecord stored = log_.ReadStored(n);
  EXPECT_EQ(log_.TryWriteStored(log_.RecordCount() + 1, {&stored, 1}), 0);
  EXPECT_EQ(log_.rewrites(), start + 2);
  EXPECT_EQ(log_.TryWriteStored(n, {&stored, 1}), 0);
  EXPECT_EQ(log_.rewrites(), start + 3);
  // Taking off one record of 200 bytes counts as well, since a reader's table may already hold the
  // contact that is now gone.
  EXPECT_EQ(log_.TryTruncate(log_.LengthBytes() - kRecordLength), 0);  // an add undone
  EXPECT_EQ(log_.rewrites(), start + 4);
  log_.Close();
  log_.Open();
  // How far the count moves is left open; it has to move because the file may have changed while
  // it was closed.
  EXPECT_GT(log_.rewrites(), start + 4);
}

}  // namespace
}  // namespace kesto::logdata
