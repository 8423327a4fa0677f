/*
 * Checks that the buffered writer produces, byte for byte, the file that LogFile builds one record
 * at a time. The same contacts go through both, after a control record as record 1. The writer's
 * file is complete once Finish is called or the writer is destroyed, so the files are read only
 * after those scopes end.
 */
#include "logdata/log_writer.h"

#include <gtest/gtest.h>

#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/tests/temp_dir.h"

namespace kesto::logdata {
namespace {

// Contacts with blanks to trim and one filling its field, over more than one
// buffer's worth of records.
LogRecord Contact(int i) {
  LogRecord r = EmptyContact();
  // Every seventh call is 13 characters and fills its field without a NUL; the others, such as "
  // K1X ", have blanks on both sides.
  SetText(r, field::Call, i % 7 == 0 ? "VE3ABCDEFGHIJ" : " K" + std::to_string(i) + "X ");
  SetText(r, field::Name, "  Bob");
  SetInt(r, field::SntRST, static_cast<std::int16_t>(i));
  SetByte(r, field::DelMark, i % 5 == 0 ? kDelMarkDeleted : kDelMarkNew);
  return r;
}

TEST(LogWriterTest, WritesTheSameFileAsAppendRecord) {
  testing::TempDir dir;
  constexpr int kContacts = 20000;
  {
    LogWriter writer("A.DAT");
    EXPECT_EQ(writer.WriteRaw(NewControlRecord()), 1);
    // Contact 0 is record 2, hence i + 2.
    for (int i = 0; i < kContacts; ++i) ASSERT_EQ(writer.WriteContact(Contact(i)), i + 2);
    writer.Finish();
  }
  {
    LogFile log("B.DAT");
    log.current() = NewControlRecord();
    log.WriteControlRecord();
    for (int i = 0; i < kContacts; ++i) {
      log.current() = Contact(i);
      log.AppendRecord();
    }
  }
  const auto a = testing::ReadAll("A.DAT");
  EXPECT_EQ(a.size(), (kContacts + 1) * kRecordLength);
  EXPECT_TRUE(a == testing::ReadAll("B.DAT"));
}

TEST(LogWriterTest, ReplacesAnExistingFileAndFinishesOnDestruction) {
  testing::TempDir dir;
  // The old file is longer than the 200 bytes written next, so leftover bytes would show. The
  // temporary writer is destroyed at the end of its statement, without a call to Finish.
  testing::WriteAll("A.DAT", std::vector<unsigned char>(1000, 'x'));
  { LogWriter(dir.path() / "A.DAT").WriteRaw(NewControlRecord()); }
  const LogRecord control = NewControlRecord();
  EXPECT_EQ(testing::ReadAll("A.DAT"), std::vector<unsigned char>(control.begin(), control.end()));
}

}  // namespace
}  // namespace kesto::logdata
