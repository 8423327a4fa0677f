#ifndef KESTO_LOGBOOK_LOGBOOK_H_
#define KESTO_LOGBOOK_LOGBOOK_H_

// The owner of a log directory's files while a program writes them: the
// lock, KESTO.DAT, KESTO.IDX (slot 0), QSL.IDX (slot 1), KESTO.QSL and the
// two intent files (log_file_names.h). Every writer of contacts goes through
// it, so a contact always comes with its keys and its statistics:
//
//   AddContact / AddContacts   the record(s), the call, name and QTH keys,
//                              the QSL request entry, the QSL counters
//   ChangeContact              the record, the keys of a changed call, name
//                              or QTH (old key out, new key in), the QSL
//                              request entry and counters when the bits change
//   SetDeleteMark / Toggle...  the delete mark alone (keys and statistics
//                              stay until a maintenance run, as always)
//   WriteCountryQth            a DXCC country choice written into Qth, with
//                              the QTH key following it
//   ReplaceFiles               the four files (and the companion) made anew
//                              beside the old ones put in place as one
//                              (logdata/log_replacement.h)
//   AddCompanionEntries,       the companion KESTO.ADX: what a contact's
//   KeepCompanionFields        record has no place for
//
// An add is whole or not at all after the next open: the add intent
// (add_intent.h) written before the first record lets the next open finish
// the keys and counters of records a kill left without them. A write that
// fails during an add (a full disk) undoes the add: the log is cut to its
// old length and no key or count of it stays; the caller ends the program
// with kExitWriteFailed.
//
// Use: inside KESTO every form reaches the run's Logbook as
// `session.logbook` (RunKesto opens it; `session.log` is its LogFile). A
// program of its own opens one for the log of the current directory:
//
//   logbook::Logbook book;
//   if (const logbook::OpenResult r = book.Open(); !r.ok()) refuse(r.message);
//   for (const std::string& n : r.notices) tell(n);   // what the open mended
//   if (book.AddContact(contact) == 0) {              // memory form
//     say(book.last_error());                         // nothing of it stays
//     exit(logbook::kExitWriteFailed);
//   }
//
// Everything works in the current directory. One Logbook per process: it
// uses the index slots 0 and 1.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "index/log_index.h"
#include "logbook/add_intent.h"
#include "logdata/log_companion.h"
#include "logdata/log_file.h"
#include "logdata/log_record.h"
#include "platform/files/log_lock.h"
#include "platform/files/record_file.h"

namespace kesto::logbook {

// The exit code of KESTO and kesto-adif when a contact could not be written
// (a full disk): the contact was undone, the earlier ones stay.
inline constexpr int kExitWriteFailed = 4;

struct OpenResult {
  enum class Status {
    kOpen,        // done; the notices say what was mended on the way
    kNoLog,       // no KESTO.DAT here
    kInUse,       // another program holds the lock (message says who)
    kDamaged,     // an intent file and the files disagree: nothing opened
    kUnwritable,  // `file` cannot be written, for the reason `error` (errno)
  };
  Status status = Status::kOpen;
  std::string message;  // the reason of a refusal, for the operator
  std::string file;
  int error = 0;
  // Mended while opening, for the operator: a QSL.IDX made anew, an add
  // that a kill interrupted finished or undone.
  std::vector<std::string> notices;

  bool ok() const { return status == Status::kOpen; }
};

class Logbook {
 public:
  Logbook() = default;
  ~Logbook();
  Logbook(const Logbook&) = delete;
  Logbook& operator=(const Logbook&) = delete;

  // Lock() then OpenFiles(); the lock is let go again when the files fail.
  OpenResult Open();
  // CloseFiles() then Unlock().
  void Close();

  // Takes the log lock (kept until Unlock or the end of the process) and
  // finishes a replacement of the four files that a kill interrupted.
  OpenResult Lock();
  void Unlock();
  bool locked() const { return lock_.held(); }

  // Opens the files: checks that the four can be written, makes a missing
  // QSL.IDX anew (empty, with a notice: a maintenance run fills it), opens
  // KESTO.DAT, KESTO.IDX in slot 0, QSL.IDX in slot 1 and KESTO.QSL, and
  // finishes or undoes an add that a kill interrupted. A missing KESTO.IDX
  // is the index engine's fatal error, as it always was. Open files are
  // closed and opened again.
  OpenResult OpenFiles();
  // Closes them (maintenance rebuilds them in between).
  void CloseFiles();
  bool is_open() const { return open_; }

  // The log file with the forms' current record and read buffer.
  logdata::LogFile& log() { return log_; }
  const logdata::LogFile& log() const { return log_; }
  // The key buffers of KESTO.IDX (slot 0) the Logbook writes keys through.
  index::IndexBuffers& keys() { return keys_; }

  // Adds `contact` (memory form, DelMark as it is to be stored) as the next
  // record with its keys (the add form's, index::AddFormKeys) and statistics
  // (the step-by-step update of qsl_delta.h), both taken from the record as
  // it is stored. Returns its number, or 0 when a
  // write failed: nothing of it stays, and last_error() says why.
  std::int32_t AddContact(const logdata::LogRecord& contact);
  // Adds `contacts` one after the other as one add: all or (after a failed
  // write) none. Returns the number of the first, or 0 as above (and for an
  // empty batch). `companion_entries` (logdata/log_companion.h, made for the
  // numbers the contacts get) go into KESTO.ADX as part of the add: written
  // before the records, cleared again when the add is undone.
  std::int32_t AddContacts(std::span<const logdata::LogRecord> contacts,
                           std::string_view companion_entries = {});

  // Writes `after` (memory form) as contact n, which held `before` (memory
  // form, as read): a changed call, name or QTH key is deleted and the new
  // one added; a change of the QSL bits (or of the call under an entry in
  // QSL.IDX) updates QSL.IDX and the counters. The current record becomes
  // `after`, the read buffer its stored form.
  void ChangeContact(std::int32_t n, const logdata::LogRecord& before,
                     const logdata::LogRecord& after);

  // Writes contact n's stored form with DelMark `mark`, every other byte as
  // stored; the current record and read buffer hold it afterwards.
  void SetDeleteMark(std::int32_t n, std::uint8_t mark);
  // 255 <-> 0 (any other mark is live and becomes 255); returns the new mark.
  std::uint8_t ToggleDeleteMark(std::int32_t n);

  // Writes `stored` (contact n's stored form with a country name in Qth) as
  // contact n, the QTH key following the change.
  void WriteCountryQth(std::int32_t n, const logdata::LogRecord& stored);
  // The same with the stored form before the change given, not read.
  void WriteCountryQth(std::int32_t n, const logdata::LogRecord& stored_before,
                       const logdata::LogRecord& stored);

  // Puts the four work files of logdata::kReplacementPairs (complete and
  // fsynced) in place of the log's files through the replacement intent, and
  // with `with_companion` the companion's (logdata::kCompanionPair) too.
  // Closes the files for it and opens them again when they were open. False
  // with *error when a step failed (what was renamed stays due in the intent
  // file, which the next Lock finishes).
  bool ReplaceFiles(std::string* error, bool with_companion = false);

  // The companion file KESTO.ADX (logdata/log_companion.h): appends entries
  // made for contacts of this log (after their records are written), or
  // keeps `fields` as contact n's whole set. False with *error when the
  // companion cannot be written (or is damaged). ChangeContact carries a
  // contact's fields along when its date or time changes.
  bool AddCompanionEntries(std::string_view entries, std::string* error);
  bool KeepCompanionFields(std::int32_t n, const logdata::CompanionFields& fields,
                           std::string* error);

  // File length / 200.
  std::int32_t RecordCount() const { return log_.RecordCount(); }
  // Why the last add failed.
  const std::string& last_error() const { return last_error_; }

  // For tests: called at each step of an add, so that a test can kill the
  // process there: kStepIntent after the intent is written, kStepRecords
  // after the records, kStepKeys after each contact's keys and QSL.IDX
  // entry, kStepCounters after the counters, kStepDone after the intent is
  // marked done. nullptr: none.
  enum AddStep { kStepIntent, kStepRecords, kStepKeys, kStepCounters, kStepDone };
  using AddStepHook = void (*)(int step);
  static void SetAddStepHook(AddStepHook hook);

 private:
  void AddDerived(const logdata::LogRecord& contact, std::int32_t n, QslCounters& counters,
                  bool only_missing);
  bool WriteIntent(const AddIntent& intent);
  void ChangeKeys(std::int32_t n, const logdata::LogRecord& before_stored,
                  const logdata::LogRecord& after_memory);
  void ChangeKey(std::int32_t n, const std::optional<std::string>& old_key,
                 const std::optional<std::string>& old_stored_key,
                 const std::optional<std::string>& new_key);
  logdata::LogRecord StoredRecord(std::int32_t n) const;
  void RepairAdd(OpenResult& result);
  void FinishAdd(const AddIntent& intent);
  bool UndoAdd(const AddIntent& intent);
  std::int32_t UndoAfterIndexFailure(const AddIntent& intent);
  QslCounters ReadCounters() const;
  int WriteCounters(const QslCounters& counters);

  platform::LogLock lock_;
  logdata::LogFile log_;
  index::IndexBuffers keys_;
  platform::RecordFile stats_;
  int intent_fd_ = -1;
  bool intent_due_ = false;  // KESTO.ADD may hold an add still to finish or undo
  bool open_ = false;
  std::string last_error_;
};

}  // namespace kesto::logbook

#endif  // KESTO_LOGBOOK_LOGBOOK_H_
