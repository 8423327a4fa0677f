#ifndef KESTO_CALLBOOK_ULS_IMPORT_H_
#define KESTO_CALLBOOK_ULS_IMPORT_H_

// The FCC's amateur licence files into a call book: the weekly complete set
// (l_amat.zip) makes a new book, a daily set (l_am_DDD.zip) changes one.
// Only active licences (HD status A) go in; the operator class comes from AM.

#include <cstdint>
#include <string>
#include <vector>

#include "callbook/uls_source.h"

namespace kesto::callbook {

struct ImportReport {
  std::int64_t stations_written = 0;  // added or changed
  std::int64_t stations_removed = 0;  // licences no longer active (daily files)
  std::int64_t malformed_lines = 0;
  // "EN.dat line 7: 12 fields, at least 20 expected", for the first
  // kMaxProblemsListed malformed lines.
  std::vector<std::string> problems;
  static constexpr std::size_t kMaxProblemsListed = 100;
};

// Makes the book at `book_path` anew from a complete set. False with *error
// set when the set or the book cannot be read or written; the old book then
// stays as it was. Malformed lines are skipped and reported, not fatal.
bool ImportUls(UlsSource& source, const std::string& book_path, ImportReport& report,
               std::string* error);

// Applies a daily set to the existing book at `book_path`, likewise built
// beside it and renamed over it.
bool UpdateUls(UlsSource& source, const std::string& book_path, ImportReport& report,
               std::string* error);

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_ULS_IMPORT_H_
