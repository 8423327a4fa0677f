#include "vandrell/log_conversion.h"

#include <cerrno>
#include <cstring>

#include "logdata/control_record.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"
#include "platform/terminal/fatal.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"
#include "platform/files/log_lock.h"
#include "platform/files/record_file.h"
#include "vandrell/setup_files.h"
#include "vandrell/setup_index.h"

namespace kesto::vandrell {
namespace {

std::int32_t RecordCountOf(const platform::RecordFile& file) {
  const std::int64_t count = file.LengthBytes() / static_cast<std::int64_t>(kLogRecordLength);
  return count > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(count);
}

}  // namespace

std::string CallKey(const logdata::LogRecord& stored) {
  return std::string(logdata::TrimRight(logdata::StoredText(stored, logdata::field::Call)));
}

void ConvertOldLog(SetupUi& ui) {
  ui.ClearScreen();
  // The index goes first: a run killed after the new log is in place then
  // finds the log without its index and rebuilds it.
  platform::DeleteFile(kLogIndex);
  // A work file left by an interrupted run may be longer than the new log.
  platform::DeleteFile(kConversionWork);

  std::string work_path;
  {
    platform::RecordFile old_log(kLogFile, kLogRecordLength);
    platform::RecordFile work(kConversionWork, kLogRecordLength);
    work_path = work.path();
    work.Write(1, logdata::NewControlRecord());
    const std::int64_t length = old_log.LengthBytes();
    const std::int32_t count = RecordCountOf(old_log);
    logdata::LogRecord record;
    for (std::int32_t n = 1; n <= count; ++n) {
      old_log.Read(n, record);
      work.Write(n + 1, record);
    }
    // A partial last record is a contact cut short, not noise: it is kept,
    // made whole with the bytes of an empty contact.
    const std::size_t kept =
        static_cast<std::size_t>(length - static_cast<std::int64_t>(count) * kLogRecordLength);
    if (kept > 0 && count < INT32_MAX - 1) {
      old_log.Read(count + 1, record);
      work.Write(count + 2, logdata::CompletePartialRecord(record, kept));
    }
  }
  // Synced and renamed; the log stays locked across the rename when this run
  // holds its lock.
  if (!platform::ReplaceLogFile(kConversionWork, kLogFile)) {
    platform::FatalFileError("rename", work_path, errno);
  }

  RebuildCallIndex(ui);
}

void RebuildCallIndex(SetupUi& ui) {
  // Built whole under the work name and only then put in place: a run killed
  // on the way leaves no KESTO.IDX, which the next run rebuilds, never a
  // part of one.
  platform::DeleteFile(kScratchIndex);
  CreateIndex(kScratchIndex, true, kRebuildSlot);
  CloseIndex(kRebuildSlot);
  OpenIndex(kScratchIndex, true, kRebuildSlot);

  ui.ShowRegenerating([&ui] {
    platform::RecordFile log(kLogFile, kLogRecordLength);
    const std::int32_t count = RecordCountOf(log);
    logdata::LogRecord stored;
    for (std::int32_t n = 2; n <= count; ++n) {
      ui.ShowRegeneratingRecord(n);
      log.Read(n, stored);
      // Reading a contact converts a legacy date or time on disk at once.
      const logdata::UnpackedRecord unpacked = logdata::UnpackRecord(stored);
      if (unpacked.rewritten) log.Write(n, unpacked.disk);
      const std::string key = CallKey(unpacked.disk);
      // The index holds no empty keys; a contact without a call has none.
      if (!key.empty()) AddKey(key, n, kRebuildSlot);
    }
  });
  CloseIndex(kRebuildSlot);
  platform::FileError error;
  if (!platform::MoveOver(kScratchIndex, kLogIndex, &error)) error.Fatal();
}

}  // namespace kesto::vandrell
