#ifndef KESTO_INDEX_IDX_FATAL_H_
#define KESTO_INDEX_IDX_FATAL_H_

// The index library's fatal error report. Every file failure ends the program:
// the terminal is restored, a line break and "  MESSAGE - Record Number N" are
// printed, then a line naming the file and the remedy, and the program exits
// with code 1.
//
//   code  message                           number printed
//      0  "ERROR - CANNOT OPEN/CLOSE FILE"  0
//      1  "ERROR WHILE READING FILE"        the block's position
//      2  "ERROR WHILE WRITING FILE"        the block's position; 0 for a close

#include <string>
#include <string_view>

namespace kesto::index {

enum IdxError { kOpenCloseError = 0, kReadError = 1, kWriteError = 2 };

// The report text for `code` and `number`, without the leading line break.
std::string IdxFatalText(int code, long number);

// The line after the report: which file failed and what the operator can do
// ("  KESTO.IDX cannot be opened: run vandrell in this directory to rebuild
// it"); empty when no file is known.
std::string IdxFatalAdvice(int code, std::string_view file_name);

// The file the index operation in progress works on, named by the report;
// the string must outlive the operation (nullptr: none).
void SetIdxFatalFile(const std::string* file_name);

// Reports and ends the program. A handler set by SetIdxFatalHandler runs first;
// tests and fuzz targets use one that throws, so the process survives.
[[noreturn]] void IdxFatal(int code, long number);

using IdxFatalHandler = void (*)(int code, long number);
// Installs `handler` (nullptr: none) and returns the one it replaces. For
// tests and fuzzing, and for the log's writer, which undoes an add whose
// index write failed before the program ends.
IdxFatalHandler SetIdxFatalHandler(IdxFatalHandler handler);

}  // namespace kesto::index

#endif  // KESTO_INDEX_IDX_FATAL_H_
