/*
 * Keeps a call book as a SQLite database with one station table, keyed by usi and looked up by
 * call. BookReader opens a finished book read-only and answers look-ups through one prepared
 * statement. BookWriter works on a temporary file beside the book: Begin creates it empty or as a
 * copy, prepares the statements and opens a transaction, the row methods make their changes there,
 * and Commit closes the file and moves it over the book. Until that move the book itself is
 * untouched, and a writer destroyed without a successful Commit deletes its work file.
 */
#include "callbook/book_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/files/file_replacement.h"

namespace kesto::callbook {
namespace {

// "KCBK": tells a call book from any other SQLite file.
constexpr int kApplicationId = 0x4B43424B;
constexpr int kFormatVersion = 1;

// SQLite leaves the handle null when it cannot allocate a connection, so there is nothing to ask
// for a message.
std::string DbError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// The pointer is null for NULL and for a zero-length blob alike, so both come back as an empty
// string. The bytes are copied because SQLite's buffer lasts only until the statement is stepped
// or reset.
std::string Column(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : "";
}

// Bound as a blob so that code page 437 bytes are stored unchanged instead of being taken for
// UTF-8.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_blob(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Overwriting is needed because mkstemp has already created the target when Begin calls this.
bool CopyFile(const std::string& from, const std::string& to, std::string* error) {
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) *error = from + ": " + ec.message();
  return !ec;
}

}  // namespace

// ---- BookReader ----

std::unique_ptr<BookReader> BookReader::Open(const std::string& path, std::string* error) {
  // Each early return destroys `book`, whose destructor closes the handle; SQLite wants that even
  // after a failed open.
  std::unique_ptr<BookReader> book(new BookReader);
  if (access(path.c_str(), R_OK) != 0) {
    *error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  int rc = sqlite3_open_v2(path.c_str(), &book->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    *error = path + ": " + DbError(book->db_);
    return nullptr;
  }
  sqlite3_stmt* id = nullptr;
  // SQLite reads the file lazily, so one that is no database can pass the open above and fail
  // here. The id then stays 0 and the file is refused like a database without the mark.
  int application_id = 0;
  if (sqlite3_prepare_v2(book->db_, "PRAGMA application_id", -1, &id, nullptr) == SQLITE_OK &&
      sqlite3_step(id) == SQLITE_ROW) {
    application_id = sqlite3_column_int(id, 0);
  }
  sqlite3_finalize(id);
  if (application_id != kApplicationId) {
    *error = path + ": not a call book (make one with kesto-callbook import)";
    return nullptr;
  }
  // The whole book mapped: a warm look-up then reads no file.
  sqlite3_exec(book->db_, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
  // Several usi may carry the same call; the highest wins. With a call under usi 10 and 25, the
  // row of 25 is returned.
  rc = sqlite3_prepare_v3(book->db_,
                          "SELECT surname, given, street, city, state, zip, class FROM station "
                          "WHERE call = ?1 ORDER BY usi DESC LIMIT 1",
                          -1, SQLITE_PREPARE_PERSISTENT, &book->find_, nullptr);
  if (rc != SQLITE_OK) {
    *error = path + ": " + DbError(book->db_);
    return nullptr;
  }
  return book;
}

BookReader::~BookReader() {
  sqlite3_finalize(find_);
  sqlite3_close(db_);
}

// Look-ups share one statement on a connection opened without a mutex, so calls from different
// threads must not overlap. An unknown call and a failed step both give an empty result.
std::optional<BookEntry> BookReader::Find(std::string_view call) {
  sqlite3_reset(find_);
  sqlite3_bind_text(find_, 1, call.data(), static_cast<int>(call.size()), SQLITE_TRANSIENT);
  std::optional<BookEntry> found;
  if (sqlite3_step(find_) == SQLITE_ROW) {
    BookEntry e;
    // The column numbers follow the SELECT list in Open, where the class comes last.
    e.surname = Column(find_, 0);
    e.given_name = Column(find_, 1);
    e.street = Column(find_, 2);
    e.city = Column(find_, 3);
    e.state = Column(find_, 4);
    e.zip = Column(find_, 5);
    e.operator_class = Column(find_, 6);
    found = std::move(e);
  }
  // Ends the read, so no lock on the book is held between look-ups.
  sqlite3_reset(find_);
  return found;
}

std::int64_t BookReader::StationCount() {
  sqlite3_stmt* count = nullptr;
  // Stays -1 when the count cannot be taken, which tells a failure from an empty book's 0.
  std::int64_t n = -1;
  if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM station", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW) {
    n = sqlite3_column_int64(count, 0);
  }
  sqlite3_finalize(count);
  return n;
}

// ---- BookWriter ----

std::unique_ptr<BookWriter> BookWriter::Begin(const std::string& path, Start start,
                                              std::string* error) {
  std::unique_ptr<BookWriter> w(new BookWriter);
  w->path_ = path;
  w->fresh_ = start == Start::kEmpty;
  std::vector<char> name(path.begin(), path.end());
  const char kSuffix[] = ".new-XXXXXX";
  // sizeof counts the closing 0 byte too, which mkstemp needs, as it fills in the X's in place.
  name.insert(name.end(), kSuffix, kSuffix + sizeof kSuffix);
  int fd = mkstemp(name.data());
  if (fd < 0) {
    *error = path + ": cannot make a work file beside it: " + std::strerror(errno);
    return nullptr;
  }
  // The book holds public data: readable as any new file of the user's.
  mode_t mask = umask(0);
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 turns
  // mkstemp's 0600 into 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  w->work_path_ = name.data();
  if (!w->fresh_ && !CopyFile(path, w->work_path_, error)) {
    w->Abandon();
    return nullptr;
  }
  if (sqlite3_open_v2(w->work_path_.c_str(), &w->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    *error = w->work_path_ + ": " + DbError(w->db_);
    w->Abandon();
    return nullptr;
  }
  // A work file nobody reads until it is renamed: no journal, and one fsync
  // at the end instead of one per transaction.
  bool ok = w->Exec("PRAGMA journal_mode=OFF") && w->Exec("PRAGMA synchronous=OFF") &&
            w->Exec("PRAGMA cache_size=-32768") && w->Exec("PRAGMA temp_store=FILE");
  if (ok && w->fresh_) {
    // The page size must be set before anything is written to the new database, so it comes first.
    ok = w->Exec("PRAGMA page_size=4096") &&
         w->Exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()) &&
         w->Exec(("PRAGMA user_version=" + std::to_string(kFormatVersion)).c_str()) &&
         w->Exec(
             "CREATE TABLE station(usi INTEGER PRIMARY KEY, call TEXT NOT NULL, class BLOB,"
             " surname BLOB, given BLOB, street BLOB, city BLOB, state BLOB, zip BLOB)");
  } else if (ok) {
    // The mark is checked in the copy, but the message names the book the caller asked for.
    sqlite3_stmt* id = nullptr;
    int application_id = 0;
    if (w->Prepare("PRAGMA application_id", &id) && sqlite3_step(id) == SQLITE_ROW) {
      application_id = sqlite3_column_int(id, 0);
    }
    sqlite3_finalize(id);
    if (application_id != kApplicationId) {
      w->error_ = path + ": not a call book (make one with kesto-callbook import)";
      ok = false;
    }
  }
  // One transaction spans all changes up to Commit. With the journal off it cannot be rolled back,
  // so giving up means deleting the work file.
  ok = ok && w->Exec("BEGIN") &&
       w->Prepare(
           "INSERT OR REPLACE INTO station(usi, call, class, surname, given, street, city,"
           " state, zip) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
           &w->put_) &&
       w->Prepare("DELETE FROM station WHERE usi = ?1", &w->remove_) &&
       w->Prepare(
           "UPDATE station SET call = ?2, surname = ?4, given = ?5, street = ?6,"
           " city = ?7, state = ?8, zip = ?9 WHERE usi = ?1",
           &w->update_address_) &&
       w->Prepare("UPDATE station SET class = ?2 WHERE usi = ?1", &w->update_class_) &&
       w->Prepare("SELECT 1 FROM station WHERE usi = ?1", &w->contains_);
  if (!ok) {
    *error = w->error_;
    w->Abandon();
    return nullptr;
  }
  return w;
}

BookWriter::~BookWriter() { Abandon(); }

// Statements go before the connection, since sqlite3_close refuses while one is left. Clearing the
// handles and the path lets the destructor call this again after Begin or Commit already has.
void BookWriter::Abandon() {
  for (sqlite3_stmt* s : {put_, remove_, update_address_, update_class_, contains_}) {
    sqlite3_finalize(s);
  }
  put_ = remove_ = update_address_ = update_class_ = contains_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  if (!work_path_.empty()) unlink(work_path_.c_str());
  work_path_.clear();
}

bool BookWriter::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error_ = work_path_ + ": " + DbError(db_);
  return false;
}

bool BookWriter::Prepare(const char* sql, sqlite3_stmt** statement) {
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
      SQLITE_OK) {
    return true;
  }
  error_ = work_path_ + ": " + DbError(db_);
  return false;
}

// Resets and unbinds, so the next row inherits no values from this one. A change that matches no
// row also ends in SQLITE_DONE and returns true; use Contains to learn whether a usi exists.
bool BookWriter::Step(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  error_ = work_path_ + ": " + DbError(db_);
  return false;
}

namespace {
// Parameter 3, the class, is left to the caller. The call is bound as text, unlike the other
// fields, because SQLite never finds a blob equal to the text that Find binds.
void BindEntry(sqlite3_stmt* s, std::uint32_t usi, std::string_view call, const BookEntry& e) {
  sqlite3_bind_int64(s, 1, usi);
  sqlite3_bind_text(s, 2, call.data(), static_cast<int>(call.size()), SQLITE_TRANSIENT);
  BindText(s, 4, e.surname);
  BindText(s, 5, e.given_name);
  BindText(s, 6, e.street);
  BindText(s, 7, e.city);
  BindText(s, 8, e.state);
  BindText(s, 9, e.zip);
}
}  // namespace

// A row already stored under this usi is replaced whole, its class included.
bool BookWriter::Put(std::uint32_t usi, std::string_view call, const BookEntry& entry) {
  BindEntry(put_, usi, call, entry);
  BindText(put_, 3, entry.operator_class);
  return Step(put_);
}

bool BookWriter::Remove(std::uint32_t usi) {
  sqlite3_bind_int64(remove_, 1, usi);
  return Step(remove_);
}

// The statement has no ?3, so the stored class is kept and the entry's own class is ignored.
bool BookWriter::UpdateAddress(std::uint32_t usi, std::string_view call, const BookEntry& entry) {
  BindEntry(update_address_, usi, call, entry);
  return Step(update_address_);
}

bool BookWriter::UpdateClass(std::uint32_t usi, std::string_view operator_class) {
  sqlite3_bind_int64(update_class_, 1, usi);
  BindText(update_class_, 2, operator_class);
  return Step(update_class_);
}

// Returns false for a failed step as well as for an absent usi, and sets no error_.
bool BookWriter::Contains(std::uint32_t usi) {
  sqlite3_bind_int64(contains_, 1, usi);
  int rc = sqlite3_step(contains_);
  sqlite3_reset(contains_);
  return rc == SQLITE_ROW;
}

bool BookWriter::Commit(std::string* error) {
  // The call index is built once at the end of an import: a sort instead of
  // a million and a half inserts into a growing tree.
  bool ok = Exec("COMMIT") && (!fresh_ || Exec("CREATE INDEX station_call ON station(call)"));
  // The statements must be finalized before the close below, which would otherwise report the
  // database as busy.
  for (sqlite3_stmt* s : {put_, remove_, update_address_, update_class_, contains_}) {
    sqlite3_finalize(s);
  }
  put_ = remove_ = update_address_ = update_class_ = contains_ = nullptr;
  if (ok && sqlite3_close(db_) != SQLITE_OK) {
    error_ = work_path_ + ": " + DbError(db_);
    ok = false;
  } else if (ok) {
    // Already closed, so Abandon must not close it again if the move fails.
    db_ = nullptr;
  }
  // Synced, renamed over the book (where a link leads) and the directory
  // synced: the one way a file is replaced.
  platform::FileError failure;
  if (ok && !platform::MoveOver(work_path_, path_, &failure)) {
    error_ = failure.Message();
    ok = false;
  }
  if (!ok) {
    *error = error_;
    Abandon();
    return false;
  }
  // The work file is now the book; an empty path leaves the destructor nothing to delete.
  work_path_.clear();
  return true;
}

}  // namespace kesto::callbook
