#ifndef KESTO_CALLBOOK_BOOK_FILE_H_
#define KESTO_CALLBOOK_BOOK_FILE_H_

// The offline call book's file: an SQLite database of the stations, one row
// per licence (its unique system identifier as the row id) with an index on
// the call sign. The file is marked by its application id, so that another
// database given by mistake is refused rather than read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "callbook/book_entry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kesto::callbook {

// Reads a finished book.
class BookReader {
 public:
  static std::unique_ptr<BookReader> Open(const std::string& path, std::string* error);
  ~BookReader();
  BookReader(const BookReader&) = delete;
  BookReader& operator=(const BookReader&) = delete;

  // The station of `call` (capitals, no blanks); the newest licence when
  // several active ones carry the call.
  std::optional<BookEntry> Find(std::string_view call);
  std::int64_t StationCount();

 private:
  BookReader() = default;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
};

// Builds a book in a new file beside `path` (a fresh one, or a copy of the
// book there) and puts it in place only when complete: written, synced and
// renamed over the old one. Until Commit nothing at `path` changes; a run
// killed midway leaves the old book and a stray work file beside it.
class BookWriter {
 public:
  enum class Start { kEmpty, kCopyOfOld };
  static std::unique_ptr<BookWriter> Begin(const std::string& path, Start start,
                                           std::string* error);
  ~BookWriter();  // removes the work file unless committed
  BookWriter(const BookWriter&) = delete;
  BookWriter& operator=(const BookWriter&) = delete;

  // Adds or replaces the licence `usi`.
  bool Put(std::uint32_t usi, std::string_view call, const BookEntry& entry);
  // Removes the licence `usi` (nothing when absent).
  bool Remove(std::uint32_t usi);
  // Replaces name and address of `usi`, keeping its class; nothing when absent.
  bool UpdateAddress(std::uint32_t usi, std::string_view call, const BookEntry& entry);
  bool UpdateClass(std::uint32_t usi, std::string_view operator_class);
  bool Contains(std::uint32_t usi);

  // Finishes the file and renames it over `path`.
  bool Commit(std::string* error);
  const std::string& error() const { return error_; }

 private:
  BookWriter() = default;
  bool Exec(const char* sql);
  bool Prepare(const char* sql, sqlite3_stmt** statement);
  bool Step(sqlite3_stmt* statement);
  void Abandon();

  std::string path_;
  std::string work_path_;
  bool fresh_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* update_address_ = nullptr;
  sqlite3_stmt* update_class_ = nullptr;
  sqlite3_stmt* contains_ = nullptr;
  std::string error_;
};

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_BOOK_FILE_H_
