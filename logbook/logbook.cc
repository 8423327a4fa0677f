/*
 * Keeps the log, its two indexes and the QSL counters in step while contacts are added, changed or
 * marked. Open takes the lock, finishes an interrupted replacement, opens the files and then
 * repairs a half-done add, so the other methods start from whole files. An add goes in a fixed
 * order: intent, companion entries, records, keys, counters, intent done. Wherever it stops, the
 * intent tells the next open whether to finish the add or cut it off. Changes to a stored contact
 * write the record first and then move its keys.
 */
#include "logbook/logbook.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "index/idx.h"
#include "index/idx_fatal.h"
#include "index/log_keys.h"
#include "logbook/log_file_names.h"
#include "logbook/qsl_delta.h"
#include "logdata/log_replacement.h"
#include "logdata/record_codec.h"
#include "platform/terminal/fatal.h"
#include "platform/files/file_calls.h"
#include "platform/files/file_names.h"
#include "platform/files/write_check.h"

namespace kesto::logbook {
namespace {

namespace f = logdata::field;
constexpr std::int64_t kRecordBytes = static_cast<std::int64_t>(logdata::kRecordLength);
// Records packed and written at a time by a batch.
constexpr std::size_t kWriteChunk = 4096;

Logbook::AddStepHook g_step_hook = nullptr;
// Does nothing until SetAddStepHook has installed a hook. The hook is global, so it sees the adds
// of every Logbook in the process.
void Step(Logbook::AddStep step) {
  if (g_step_hook != nullptr) g_step_hook(step);
}

// An index operation of an add that failed: the engine's fatal report,
// turned into an exception while the Logbook can still undo the add.
struct IndexFailure {
  int code;
  long number;
};
// Leaves the index engine in the middle of its operation, so whoever catches the exception must
// drop the engine's buffers before using the indexes again.
[[noreturn]] void ThrowIndexFailure(int code, long number) { throw IndexFailure{code, number}; }

// While an object of this class lives, a fatal index error becomes an IndexFailure. The destructor
// puts the earlier handler back, also when the exception itself ends the scope. The repair at open
// has no such guard, so there an index error goes to the earlier handler.
class IndexFailuresThrown {
 public:
  IndexFailuresThrown() : before_(index::SetIdxFatalHandler(ThrowIndexFailure)) {}
  ~IndexFailuresThrown() { index::SetIdxFatalHandler(before_); }
  IndexFailuresThrown(const IndexFailuresThrown&) = delete;
  IndexFailuresThrown& operator=(const IndexFailuresThrown&) = delete;

 private:
  index::IdxFatalHandler before_;
};

std::string CannotWrite(std::string_view name, int error) {
  return "cannot write " + std::string(name) + ": " + std::strerror(error);
}

// Gives the call the same optional type as the name and QTH keys, so that one loop can run over
// all three.
std::optional<std::string> CallKey(const index::LogKeys& keys) { return keys.call; }

bool RequestEntry(std::uint8_t bits) { return RequestOpen(bits) || CardAwaited(bits); }

}  // namespace

void Logbook::SetAddStepHook(AddStepHook hook) { g_step_hook = hook; }

Logbook::~Logbook() { Close(); }

// A failed open must not keep the lock, or other programs would find the log in use. Lock gives it
// back itself when it reports damage.
OpenResult Logbook::Open() {
  OpenResult result = Lock();
  if (!result.ok()) return result;
  result = OpenFiles();
  if (!result.ok()) Unlock();
  return result;
}

// The files go first, since closing them may still delete KESTO.ADD, and that has to happen under
// the lock.
void Logbook::Close() {
  CloseFiles();
  Unlock();
}

OpenResult Logbook::Lock() {
  OpenResult result;
  switch (lock_.Take()) {
    case platform::LogLock::Status::kHeld:
      break;
    case platform::LogLock::Status::kInUse:
      result.status = OpenResult::Status::kInUse;
      result.message = lock_.InUseMessage();
      return result;
    case platform::LogLock::Status::kNoLog:
      result.status = OpenResult::Status::kNoLog;
      result.message = "there is no log (KESTO.DAT) here";
      return result;
  }
  std::string why;
  // Done under the lock and before any log file is opened, because finishing a replacement changes
  // which files stand under the log's names. A damaged intent stops the open and gives the lock
  // back.
  if (platform::FindFile(kReplacementIntentFileName) &&
      logdata::FinishLogReplacement(&why) == logdata::FinishResult::kDamaged) {
    result.status = OpenResult::Status::kDamaged;
    result.message = "an interrupted maintenance run could not be finished: " + why +
                     ".\nThe log files are left as they are; see " +
                     std::string(kReplacementIntentFileName) + " in the log directory.";
    Unlock();
  }
  return result;
}

void Logbook::Unlock() { lock_.Release(); }

OpenResult Logbook::OpenFiles() {
  OpenResult result;
  CloseFiles();  // opening again reads the files afresh
  if (!platform::FindFile(kLogFileName)) {
    result.status = OpenResult::Status::kNoLog;
    result.message = "there is no log (KESTO.DAT) here";
    return result;
  }
  // A log that cannot be written is said so before anything is written,
  // not when the first contact is saved.
  if (const auto refusal = platform::FirstUnwritable(
          {kLogFileName, kLogIndexFileName, kQslStatsFileName, kQslIndexFileName})) {
    result.status = OpenResult::Status::kUnwritable;
    result.file = refusal->name;
    result.error = refusal->error;
    result.message = CannotWrite(refusal->name, refusal->error);
    return result;
  }
  // Without QSL.IDX no contact could be counted; it is made here, before
  // anything is written, instead of failing after a contact is.
  if (!platform::FindFile(kQslIndexFileName)) {
    // Made and closed again here, so that the common IdxOpen below finds it like an index that was
    // there before.
    index::IdxCreate(platform::NameForWrite(kQslIndexFileName).c_str(), 0, index::kQslIdxSlot);
    index::IdxClose(index::kQslIdxSlot);
    result.notices.push_back(
        "QSL.IDX was missing; it has been made anew, empty. A maintenance run fills it with "
        "the outstanding QSL requests.");
  }
  log_.Open(kLogFileName);
  index::OpenLogIndex(keys_);
  index::IdxOpen(platform::NameForWrite(kQslIndexFileName).c_str(), 0, index::kQslIdxSlot);
  stats_ = platform::RecordFile(kQslStatsFileName, kQslStatsRecordLength);
  open_ = true;
  // Comes last because the repair reads records, changes keys in both indexes and writes the
  // counters, so all of these must be open.
  RepairAdd(result);
  return result;
}

// A second call returns at once, so OpenFiles, ReplaceFiles and Close can call it without asking
// whether the log is open.
void Logbook::CloseFiles() {
  if (!open_) return;
  open_ = false;
  index::CloseLogIndex(keys_);
  index::IdxClose(index::kQslIdxSlot);
  stats_.Close();
  log_.Close();
  if (intent_fd_ >= 0) {
    ::close(intent_fd_);
    intent_fd_ = -1;
    // An intent still due (an undo that failed) is left for the next open.
    if (!intent_due_) platform::DeleteFile(kAddIntentFileName);
  }
}

QslCounters Logbook::ReadCounters() const {
  std::array<std::uint8_t, kQslStatsRecordLength> bytes{};
  stats_.Read(1, bytes);
  return DecodeQslCounters(bytes);
}

int Logbook::WriteCounters(const QslCounters& counters) {
  const auto bytes = EncodeQslCounters(counters);
  return stats_.TryWrite(1, bytes);
}

// Opens KESTO.ADD at its first use and keeps it open; later states overwrite the same 540 bytes
// from offset 0. The intent counts as due from before the first byte until a done state is written
// in full, so after a failed write CloseFiles leaves the file in place.
bool Logbook::WriteIntent(const AddIntent& intent) {
  if (intent_fd_ < 0) {
    intent_fd_ = ::open(platform::NameForWrite(kAddIntentFileName).c_str(),
                        O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (intent_fd_ < 0) {
      last_error_ = CannotWrite(kAddIntentFileName, errno);
      return false;
    }
  }
  // Until the new state is on the file, the old one may still be due.
  intent_due_ = true;
  const auto bytes = EncodeAddIntent(intent);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A short write goes on where it stopped: after 300 bytes the next call asks for 240 at offset
    // 300.
    const ssize_t put = platform::FilePwrite(intent_fd_, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk instead of with a stale
      // error.
      last_error_ = CannotWrite(kAddIntentFileName, put < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  intent_due_ = intent.state != AddIntent::State::kDone;
  return true;
}

// Enters what follows from contact n: its keys, its QSL.IDX entry and its counts, going from no
// QSL bits to the ones it has. The counters change in memory alone and the caller writes them.
// With only_missing a key that already stands for n is left alone, so finishing an add that got
// part of the way does not enter it twice.
void Logbook::AddDerived(const logdata::LogRecord& contact, std::int32_t n, QslCounters& counters,
                         bool only_missing) {
  const index::LogKeys keys = index::AddFormKeys(contact);
  if (only_missing) {
    for (const std::optional<std::string>& key : {CallKey(keys), keys.name, keys.qth}) {
      if (!key || index::IdxFindExact(key->c_str(), n, index::kKestoIdxSlot) == n) continue;
      index::IdxAdd(key->c_str(), n, index::kKestoIdxSlot);
    }
  } else {
    index::AddLogKeys(keys_, keys, n);
  }
  const std::uint8_t bits = logdata::GetByte(contact, f::QSL);
  ApplyQslIndexDelta(contact, n, 0, bits);
  ApplyQslDelta(counters, contact, 0, bits, /*new_contact=*/true);
}

std::int32_t Logbook::AddContact(const logdata::LogRecord& contact) {
  return AddContacts(std::span(&contact, 1));
}

// Returns the number of the first new record, or 0 when nothing was added. Zero with an empty
// last_error_ means that there were no contacts; a failure leaves its text there.
std::int32_t Logbook::AddContacts(std::span<const logdata::LogRecord> contacts,
                                  std::string_view companion_entries) {
  last_error_.clear();
  if (contacts.empty()) return 0;
  if (!open_) {
    last_error_ = "the log is not open";
    return 0;
  }
  // A partial last record (an outside program, a full disk) is made whole
  // first, so the add starts on a record boundary.
  std::int64_t length = log_.LengthBytes();
  if (length % kRecordBytes != 0) {
    log_.CompletePartialRecord();
    length = log_.LengthBytes();
  }
  AddIntent intent;
  intent.state = AddIntent::State::kAdding;
  intent.log_length = length;
  // A length of 1000 is five records of 200 bytes, the control record among them, so the first new
  // contact becomes record 6.
  intent.first_record = static_cast<std::int32_t>(intent.log_length / kRecordBytes) + 1;
  intent.counters = ReadCounters();
  // Without an intent on file a kill could not be repaired, so the add stops here, before any
  // record is written.
  if (!WriteIntent(intent)) return 0;
  Step(kStepIntent);
  // The companion's entries before the records: an undo clears them again.
  if (!companion_entries.empty() && !logdata::AppendToCompanion(companion_entries, last_error_)) {
    // No record has been written yet, so there is nothing to cut off and the intent goes straight
    // to done.
    intent.state = AddIntent::State::kDone;
    WriteIntent(intent);
    return 0;
  }

  std::vector<logdata::LogRecord> stored;
  stored.reserve(std::min(contacts.size(), kWriteChunk));
  // The step adds the size of the chunk just written, so stored must keep its records until the
  // next pass clears it. 10000 contacts go out as 4096, 4096 and 1808.
  for (std::size_t i = 0; i < contacts.size(); i += stored.size()) {
    stored.clear();
    for (std::size_t j = i; j < contacts.size() && stored.size() < kWriteChunk; ++j)
      stored.push_back(logdata::PackRecord(contacts[j]));
    const int error =
        log_.TryWriteStored(intent.first_record + static_cast<std::int32_t>(i), stored);
    if (error != 0) {
      last_error_ = CannotWrite(log_.path(), error);
      // Nothing but records was written: cutting them off undoes the add
      // (or, when even that fails, the next open).
      std::string companion_error;
      if (!companion_entries.empty())
        logdata::ClearCompanionFrom(intent.first_record, companion_error);
      intent.state = log_.TryTruncate(intent.log_length) == 0 ? AddIntent::State::kDone
                                                              : AddIntent::State::kUndo;
      WriteIntent(intent);
      return 0;
    }
  }
  Step(kStepRecords);

  // Starts from the counters kept in the intent, as FinishAdd does, so both ways come to the same
  // totals.
  QslCounters counters = intent.counters;
  try {
    // Lives inside the try block, so the earlier handler is back before the catch runs; the undo
    // therefore sets up a guard of its own.
    IndexFailuresThrown thrown;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
      // Keys and counts come from the record as stored, as they do when the
      // next open finishes an add a kill interrupted.
      const logdata::LogRecord stored_form =
          logdata::UnpackRecord(logdata::PackRecord(contacts[i])).memory;
      AddDerived(stored_form, intent.first_record + static_cast<std::int32_t>(i), counters,
                 /*only_missing=*/false);
      Step(kStepKeys);
    }
  } catch (const IndexFailure& failure) {
    last_error_ = "cannot write the log's index:" + index::IdxFatalText(failure.code, failure.number);
    return UndoAfterIndexFailure(intent);
  }
  if (const int error = WriteCounters(counters); error != 0) {
    last_error_ = CannotWrite(kQslStatsFileName, error);
    // By now the keys of all the new contacts are in the indexes, so cutting off the records would
    // not be enough and the full undo is needed.
    return UndoAfterIndexFailure(intent);
  }
  Step(kStepCounters);
  intent.state = AddIntent::State::kDone;
  WriteIntent(intent);  // a done add finished again changes nothing
  Step(kStepDone);
  return intent.first_record;
}

// Puts "undo" on file before it touches anything, so a kill during the undo lets the next open
// carry on with it. Returns 0, which AddContacts passes on as its own failure result.
std::int32_t Logbook::UndoAfterIndexFailure(const AddIntent& failed) {
  AddIntent intent = failed;
  intent.state = AddIntent::State::kUndo;
  WriteIntent(intent);
  // The engine's buffers may hold half an operation: they are dropped and
  // the files read afresh for the undo.
  index::IdxAbandonAll();
  try {
    IndexFailuresThrown thrown;
    index::OpenLogIndex(keys_);
    index::IdxOpen(platform::NameForWrite(kQslIndexFileName).c_str(), 0, index::kQslIdxSlot);
    UndoAdd(intent);
  } catch (const IndexFailure&) {
    // The intent stays "undo": the next open cuts the add off.
  }
  return 0;
}

// The order matters. The keys are worked out from the records, so they are deleted while the
// records are still there; then come the counters, the cut, the companion entries and, last, the
// done mark. If it stops after the cut, a second run finds no records from first_record on and
// repeats the remaining steps with the same values.
bool Logbook::UndoAdd(const AddIntent& intent) {
  const std::int32_t last = log_.RecordCount();
  for (std::int32_t n = intent.first_record; n <= last; ++n) {
    const logdata::LogRecord contact = logdata::UnpackRecord(log_.ReadStored(n)).memory;
    const index::LogKeys keys = index::AddFormKeys(contact);
    for (const std::optional<std::string>& key : {CallKey(keys), keys.name, keys.qth})
      if (key) index::IdxDelete(key->c_str(), n, index::kKestoIdxSlot);
    // The call's entry may belong to another contact with the same station; it goes only when it
    // names this record.
    if (index::IdxFind(keys.call.c_str(), index::kQslIdxSlot) == n)
      index::IdxDelete(keys.call.c_str(), n, index::kQslIdxSlot);
  }
  if (WriteCounters(intent.counters) != 0 || log_.TryTruncate(intent.log_length) != 0) return false;
  std::string companion_error;
  if (!logdata::ClearCompanionFrom(intent.first_record, companion_error)) return false;
  AddIntent done = intent;
  done.state = AddIntent::State::kDone;
  return WriteIntent(done);
}

void Logbook::FinishAdd(const AddIntent& intent) {
  // Part of a record is no contact: a kill in the middle of its write.
  const std::int64_t length = log_.LengthBytes();
  // With log_length 1000 and a length of 1500 now, the odd 100 bytes are cut off, which leaves
  // 1400: records 6 and 7 are finished, however many contacts the add was meant to have.
  if (length % kRecordBytes != 0 && length > intent.log_length) {
    if (const int error = log_.TryTruncate(length - length % kRecordBytes))
      platform::FatalFileError("write", log_.path(), error);
  }
  // Counting starts again from the totals before the add, so contacts counted before the
  // interruption are not counted twice.
  QslCounters counters = intent.counters;
  const std::int32_t last = log_.RecordCount();
  for (std::int32_t n = intent.first_record; n <= last; ++n)
    AddDerived(logdata::UnpackRecord(log_.ReadStored(n)).memory, n, counters,
               /*only_missing=*/true);
  if (const int error = WriteCounters(counters))
    platform::FatalFileError("write", stats_.path(), error);
  AddIntent done = intent;
  done.state = AddIntent::State::kDone;
  if (!WriteIntent(done)) platform::FatalExit(std::string(platform::ProgramName()) + ": " + last_error_, 2);
}

// A missing file or a done intent needs no repair and gives no notice. A damaged one cannot say
// what to finish, so it is reported and removed, and the open goes on.
void Logbook::RepairAdd(OpenResult& result) {
  const std::optional<std::string> path = platform::FindFile(kAddIntentFileName);
  if (!path) return;
  std::vector<std::uint8_t> bytes;
  {
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) platform::FatalFileError("open", *path, errno);
    // One byte more than an intent, so that a longer file shows: at 541 bytes or more the reading
    // stops and the decoder refuses the length.
    std::uint8_t buffer[kAddIntentLength + 1];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) platform::FatalFileError("read", *path, errno);
      bytes.insert(bytes.end(), buffer, buffer + got);
      if (bytes.size() > kAddIntentLength) break;
    }
    ::close(fd);
  }
  std::string why;
  const std::optional<AddIntent> intent = DecodeAddIntent(bytes, &why);
  if (!intent) {
    result.notices.push_back("KESTO.ADD, the note of an add under way, is damaged (" + why +
                             ") and has been removed. A maintenance run makes the keys and "
                             "statistics of the last contacts whole.");
  } else if (intent->state == AddIntent::State::kAdding) {
    FinishAdd(*intent);
    result.notices.push_back("The last add of contacts was interrupted; from record " +
                             std::to_string(intent->first_record) +
                             " on their keys and statistics have been completed.");
  } else if (intent->state == AddIntent::State::kUndo) {
    if (!UndoAdd(*intent))
      platform::FatalExit(std::string(platform::ProgramName()) +
                              ": the contacts of an add that failed cannot be removed again: " +
                              (last_error_.empty() ? std::strerror(errno) : last_error_),
                          kExitWriteFailed);
    result.notices.push_back("The last add of contacts failed; from record " +
                             std::to_string(intent->first_record) + " on it has been undone.");
  }
  // FinishAdd and UndoAdd open KESTO.ADD themselves through WriteIntent. That descriptor is closed
  // before the file is deleted, so that the next add opens a new file instead of writing to the
  // deleted one.
  if (intent_fd_ >= 0) {
    ::close(intent_fd_);
    intent_fd_ = -1;
  }
  intent_due_ = false;
  platform::DeleteFile(kAddIntentFileName);
}

logdata::LogRecord Logbook::StoredRecord(std::int32_t n) const { return log_.ReadStored(n); }

// Moves one key of record n. Equal keys return at once and leave the index alone; a missing old
// key means an add alone, a missing new key a deletion alone.
void Logbook::ChangeKey(std::int32_t n, const std::optional<std::string>& old_key,
                        const std::optional<std::string>& old_stored_key,
                        const std::optional<std::string>& new_key) {
  if (old_key == new_key) return;
  // The key stands in the add form's shape or, after a maintenance run, in
  // the rebuild's; whichever is there names this record.
  bool deleted = false;
  if (old_key) deleted = index::IdxDelete(old_key->c_str(), n, index::kKestoIdxSlot) == 1;
  if (!deleted && old_stored_key && old_stored_key != old_key && old_stored_key != new_key)
    index::IdxDelete(old_stored_key->c_str(), n, index::kKestoIdxSlot);
  if (new_key) index::IdxAdd(new_key->c_str(), n, index::kKestoIdxSlot);
}

void Logbook::ChangeKeys(std::int32_t n, const logdata::LogRecord& before_stored,
                         const logdata::LogRecord& after_memory) {
  // The two key makers take different forms of the record: AddFormKeys wants the memory form, so
  // the stored one is unpacked first, while MaintenanceKeys reads the stored form directly.
  const index::LogKeys old_keys = index::AddFormKeys(logdata::UnpackRecord(before_stored).memory);
  const index::LogKeys stored_keys = index::MaintenanceKeys(before_stored);
  const index::LogKeys new_keys = index::AddFormKeys(after_memory);
  ChangeKey(n, old_keys.call, stored_keys.call, new_keys.call);
  ChangeKey(n, old_keys.name, stored_keys.name, new_keys.name);
  ChangeKey(n, old_keys.qth, stored_keys.qth, new_keys.qth);
}

void Logbook::ChangeContact(std::int32_t n, const logdata::LogRecord& before,
                            const logdata::LogRecord& after) {
  const logdata::LogRecord before_stored = logdata::PackRecord(before);
  // Read before WriteRecord replaces it, because carrying the companion fields over needs the old
  // record as well as the new one.
  const logdata::LogRecord old_disk = StoredRecord(n);
  log_.current() = after;
  log_.WriteRecord(n);
  // A new date or time would leave the contact's companion fields behind.
  std::string companion_error;
  logdata::CarryCompanionFields(n, old_disk, log_.read_buffer(), companion_error);
  ChangeKeys(n, before_stored, after);

  const std::uint8_t old_bits = logdata::GetByte(before, f::QSL);
  const std::uint8_t new_bits = logdata::GetByte(after, f::QSL);
  const std::string old_call = index::AddFormKeys(before).call;
  const std::string new_call = index::AddFormKeys(after).call;
  if (old_call != new_call && RequestEntry(old_bits) &&
      index::IdxFind(old_call.c_str(), index::kQslIdxSlot) == n) {
    // The request entry follows the call it is filed under.
    index::IdxDelete(old_call.c_str(), n, index::kQslIdxSlot);
    // With equal bits the method returns just below, before the other index update, so the entry
    // under the new call is made here, as for a contact that had none.
    if (old_bits == new_bits) ApplyQslIndexDelta(after, n, 0, new_bits);
  }
  if (old_bits == new_bits) return;
  QslCounters counters = ReadCounters();
  ApplyQslIndexDelta(after, n, old_bits, new_bits);
  ApplyQslDelta(counters, after, old_bits, new_bits, /*new_contact=*/false);
  if (const int error = WriteCounters(counters))
    platform::FatalFileError("write", stats_.path(), error);
}

// Reads the record afresh and writes the same buffer back, so the mark is the one field that
// changes on disk. current() gets the mark too, to agree with it.
void Logbook::SetDeleteMark(std::int32_t n, std::uint8_t mark) {
  log_.ReadRecord(n);
  logdata::SetByte(log_.read_buffer(), f::DelMark, mark);
  logdata::SetByte(log_.current(), f::DelMark, mark);
  log_.WriteReadBuffer(n);
}

std::uint8_t Logbook::ToggleDeleteMark(std::int32_t n) {
  log_.ReadRecord(n);
  // The choice rests on the mark just read from the log and not on the one in current(), which may
  // be older.
  const std::uint8_t mark =
      logdata::IsDeleted(log_.read_buffer()) ? logdata::kDelMarkNew : logdata::kDelMarkDeleted;
  logdata::SetByte(log_.read_buffer(), f::DelMark, mark);
  logdata::SetByte(log_.current(), f::DelMark, mark);
  log_.WriteReadBuffer(n);
  return mark;
}

void Logbook::WriteCountryQth(std::int32_t n, const logdata::LogRecord& stored) {
  WriteCountryQth(n, StoredRecord(n), stored);
}

// Writes the record as given, already in stored form, and then moves the keys that differ. The QSL
// bits are not compared, so QSL.IDX and the counters stay as they were.
void Logbook::WriteCountryQth(std::int32_t n, const logdata::LogRecord& stored_before,
                              const logdata::LogRecord& stored) {
  // The caller's image may be the mapped log itself, which the write changes.
  const logdata::LogRecord before = stored_before;
  log_.read_buffer() = stored;
  log_.WriteReadBuffer(n);
  ChangeKeys(n, before, logdata::UnpackRecord(log_.read_buffer()).memory);
}

bool Logbook::AddCompanionEntries(std::string_view entries, std::string* error) {
  // No entries count as success. Otherwise error must point to a string, since it is dereferenced
  // for the call.
  return entries.empty() || logdata::AppendToCompanion(entries, *error);
}

bool Logbook::KeepCompanionFields(std::int32_t n, const logdata::CompanionFields& fields,
                                  std::string* error) {
  std::string entry;
  // The stamp is taken from the record in the log, so contact n must have been written before its
  // companion fields are kept.
  logdata::AppendCompanionEntry(entry, n, logdata::StampOf(StoredRecord(n)), fields);
  return logdata::AppendToCompanion(entry, *error);
}

// The files are closed because others take their names, while the lock stays held. A log that was
// open is opened again even after a failed replacement, unless KESTO.MNT is still there: then it
// stays closed, and the next Open finishes the replacement first.
bool Logbook::ReplaceFiles(std::string* error, bool with_companion) {
  const bool was_open = open_;
  CloseFiles();
  const bool replaced = logdata::ReplaceLogFiles(error, with_companion);
  if (was_open && !platform::FileExists(kReplacementIntentFileName)) OpenFiles();
  return replaced;
}

}  // namespace kesto::logbook
