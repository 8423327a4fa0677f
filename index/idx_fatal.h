#ifndef KESTO_INDEX_IDX_FATAL_H_
#define KESTO_INDEX_IDX_FATAL_H_

// The index library's fatal error report. Every file failure ends the program:
// the terminal is restored, a line break and "  MESSAGE - Record Number N" are
// printed, and the program exits with code 1.
//
//   code  message                           number printed
//      0  "ERROR - CANNOT OPEN/CLOSE FILE"  0
//      1  "ERROR WHILE READING FILE"        the block's position
//      2  "ERROR WHILE WRITING FILE"        the block's position; 0 for a close

#include <string>

namespace kesto::index {

enum IdxError { kOpenCloseError = 0, kReadError = 1, kWriteError = 2 };

// The report text for `code` and `number`, without the leading line break.
std::string IdxFatalText(int code, long number);

// Reports and ends the program. A handler set by SetIdxFatalHandler runs first;
// tests and fuzz targets use one that throws, so the process survives.
[[noreturn]] void IdxFatal(int code, long number);

using IdxFatalHandler = void (*)(int code, long number);
// Installs `handler` (nullptr: none). For tests and fuzzing only.
void SetIdxFatalHandler(IdxFatalHandler handler);

}  // namespace kesto::index

#endif  // KESTO_INDEX_IDX_FATAL_H_
