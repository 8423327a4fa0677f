/*
 * Turns a failed index file operation into the text the operator sees and then ends the program.
 * IdxFatal runs the installed handler, joins the report line to the advice for the file last set,
 * and passes both to FatalExit. Handler and file are process-wide state, so they must be set
 * before the failure.
 */
#include "index/idx_fatal.h"

#include <cstdio>

#include "platform/terminal/fatal.h"
#include "platform/files/file_names.h"

namespace kesto::index {
namespace {

IdxFatalHandler g_handler = nullptr;
const std::string* g_file = nullptr;

const char* Message(int code) {
  switch (code) {
    case kOpenCloseError:
      return "ERROR - CANNOT OPEN/CLOSE FILE";
    case kReadError:
      return "ERROR WHILE READING FILE";
    default:
      return "ERROR WHILE WRITING FILE";
  }
}

// What mends each file: vandrell rebuilds a missing KESTO.IDX from the log
// and makes a missing QSL.IDX anew.
std::string Remedy(int code, const std::string& upper_name) {
  // Tested before the name, so a write failure gets this advice for every file.
  if (code == kWriteError) return ": check the free space on the disk and that the file may be written";
  const char* what = upper_name == "KESTO.IDX" ? "rebuild it"
                     : upper_name == "QSL.IDX" ? "make it anew"
                                               : nullptr;
  if (what == nullptr) return "";
  return std::string(code == kReadError ? ": move it aside and run" : ": run") +
         " vandrell in this directory to " + what;
}

}  // namespace

std::string IdxFatalAdvice(int code, std::string_view file_name) {
  std::size_t slash = file_name.rfind('/');
  // "data/KESTO.IDX" is cut to "KESTO.IDX"; a name ending in a slash becomes empty and gets no
  // advice.
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  if (file_name.empty()) return "";
  std::string upper(file_name);
  for (char& c : upper) c = platform::FileNameUpper(c);
  const char* failed = code == kOpenCloseError ? " cannot be opened"
                       : code == kReadError    ? " is damaged"
                                               : " cannot be written";
  return "  " + upper + failed + Remedy(code, upper);
}

void SetIdxFatalFile(const std::string* file_name) { g_file = file_name; }

std::string IdxFatalText(int code, long number) {
  // The longest message gives 49 characters with the fixed text; a 64-bit number adds at most 20,
  // so 96 bytes hold it.
  char text[96];
  std::snprintf(text, sizeof text, "  %s - Record Number %ld", Message(code), number);
  return text;
}

void IdxFatal(int code, long number) {
  // A handler that throws leaves here; one that returns lets the report and exit follow.
  if (g_handler != nullptr) g_handler(code, number);
  // The line break before the text separates it from whatever the screen
  // showed last; FatalExit adds the one after it.
  std::string advice = g_file != nullptr ? IdxFatalAdvice(code, *g_file) : "";
  platform::FatalExit("\n" + IdxFatalText(code, number) + (advice.empty() ? "" : "\n" + advice), 1);
}

// The caller can hand the returned handler back later to restore it.
IdxFatalHandler SetIdxFatalHandler(IdxFatalHandler handler) {
  IdxFatalHandler before = g_handler;
  g_handler = handler;
  return before;
}

}  // namespace kesto::index
