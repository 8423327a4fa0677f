#include "vandrell/data_files.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "logdata/control_record.h"
#include "logdata/log_record.h"
#include "logdata/record_codec.h"
#include "platform/devices/clock.h"
#include "platform/forms/dialogs.h"
#include "platform/terminal/fatal.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"
#include "platform/files/record_file.h"
#include "platform/files/reference_files.h"
#include "vandrell/log_conversion.h"
#include "vandrell/setup_files.h"
#include "vandrell/setup_flow.h"
#include "vandrell/setup_index.h"

namespace kesto::vandrell {
namespace {

// The two contacts a new log starts with, so that the operator sees how the
// browse windows look before the first real contact. Their call signs have no
// digit, so no station can hold them: logging a real station never copies
// their made-up name and location, and an export never passes them off as
// contacts.
struct SampleContact {
  const char* call;
  const char* selcal;
  const char* name;
  const char* qth;
  const char* comment;
};
constexpr SampleContact kSampleContacts[] = {
    {"SAMPLEA", "SMPA", "Sample", "Anytown",
     "Sample contact written by VANDRELL; you may delete it"},
    {"SAMPLEB", "SMPB", "Example", "Anyville",
     "Second sample contact; you may delete it (maintenance purges it)"},
};
constexpr std::int16_t kSampleMode = 13;  // PACTOR

// Zeros are written at length zero and at no other, so statistics already gathered are left alone.
void EnsureQslStatsRecord() {
  platform::RecordFile stats(kQslStatsFile, kQslRecordLength);
  if (stats.LengthBytes() == 0) {
    const std::vector<std::uint8_t> zeros(kQslRecordLength, 0);
    stats.Write(1, zeros);
  }
  stats.Close();
}

void MakeEmptyQslIndex() {
  if (platform::FileExists(kQslIndex)) return;
  platform::DeleteFile(kScratchIndex);
  CreateIndex(kScratchIndex, true, kScratchSlot);
  CloseIndex(kScratchSlot);
  platform::FileError error;
  if (!platform::MoveOver(kScratchIndex, kQslIndex, &error)) error.Fatal();
}

// A log without its index cannot be opened by KESTO: the index is rebuilt
// here from the call signs (an old-format log is converted, which rebuilds it
// too); the log's records stay as they are.
void MendMissingLogIndex(SetupUi& ui) {
  ui.Message(
      "You do not have a proper KESTO file.\r\n"
      "Its index KESTO.IDX is missing and is rebuilt now from the log.",
      platform::kMbOk, "");
  // Record 1 decides the path: a control record marks the present format, and anything else is
  // treated as an old log to convert.
  logdata::LogRecord first{};
  {
    // The inner block ends the life of this file object before the rebuild or conversion works on
    // the same log.
    platform::RecordFile log(kLogFile, kLogRecordLength);
    log.Read(1, first);
  }
  if (logdata::IsControlRecord(first)) {
    RebuildCallIndex(ui);
  } else {
    ConvertOldLog(ui);
  }
  ui.Message(
      "KESTO.IDX has been rebuilt with the call signs of the log.\r\n"
      "A maintenance run in KESTO will add the name and QTH keys.",
      platform::kMbOk, "");
}

// Keeps the last two digits with a leading zero: 5 gives "05" and 2024 gives "24". The remainder
// also shortens the year for the date field.
std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// The fields are filled in the in-memory form and packed at the end; callers get the form that is
// written to disk. At 9:05 on 7 March 2024 the time is "0905" and the date "030724", month first.
logdata::LogRecord SampleRecord(const SampleContact& sample, const platform::LocalTime& now) {
  logdata::LogRecord memory = logdata::EmptyContact();
  logdata::SetText(memory, logdata::field::Call, sample.call);
  logdata::SetText(memory, logdata::field::SelCal, sample.selcal);
  logdata::SetText(memory, logdata::field::Name, sample.name);
  logdata::SetText(memory, logdata::field::Qth, sample.qth);
  logdata::SetText(memory, logdata::field::Cmnt, sample.comment);
  logdata::SetInt(memory, logdata::field::Mode, kSampleMode);
  logdata::SetText(memory, logdata::field::Time, TwoDigits(now.hour) + TwoDigits(now.minute));
  logdata::SetText(memory, logdata::field::Date,
                   TwoDigits(now.month) + TwoDigits(now.day) + TwoDigits(now.year));
  return logdata::PackRecord(memory);
}

}  // namespace

void CheckDataFiles(SetupUi& ui, platform::LogLock& lock) {
  EnsureQslStatsRecord();
  if (platform::FileExists(kLogFile) && !platform::FileExists(kLogIndex)) {
    MendMissingLogIndex(ui);
  }
  // Runs before the early return below, so a directory with an existing log gets this index too.
  MakeEmptyQslIndex();
  // A new log needs both files to be absent; an index without its log also stops here, and nothing
  // is written over it.
  if (platform::FileExists(kLogFile) || platform::FileExists(kLogIndex)) return;
  MakeNewLog(lock);
}

void MakeNewLog(platform::LogLock& lock) {
  platform::RecordFile log(kLogFile, kLogRecordLength);
  // The lock comes after the file is opened, since it is taken on that file, and before the first
  // write, so a log another program is using is not overwritten.
  if (lock.Take() == platform::LogLock::Status::kInUse) {
    platform::FatalExit(lock.InUseMessage(), kExitLogInUse);
  }
  // The index is created and closed, then opened again in the same slot, which the keys below are
  // added through.
  CreateIndex(kLogIndex, false, kNewLogSlot);
  CloseIndex(kNewLogSlot);
  OpenIndex(kLogIndex, true, kNewLogSlot);

  log.Write(1, logdata::NewControlRecord());
  const platform::LocalTime now = platform::GetClock().Now();
  // Record 1 holds the control record, so contacts start at 2 and the two samples become records 2
  // and 3.
  std::int32_t n = 2;
  for (const SampleContact& sample : kSampleContacts) {
    const logdata::LogRecord stored = SampleRecord(sample, now);
    log.Write(n, stored);
    // The key is made from the packed record and carries the record number just written, which
    // ties index and log together.
    AddKey(CallKey(stored), n, kNewLogSlot);
    ++n;
  }
  CloseIndex(kNewLogSlot);
  log.Close();

  platform::CopyMissingReferenceFiles();
}

}  // namespace kesto::vandrell
