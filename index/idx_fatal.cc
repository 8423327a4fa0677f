#include "index/idx_fatal.h"

#include <cstdio>

#include "platform/fatal.h"

namespace kesto::index {
namespace {

IdxFatalHandler g_handler = nullptr;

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

}  // namespace

std::string IdxFatalText(int code, long number) {
  char text[96];
  std::snprintf(text, sizeof text, "  %s - Record Number %ld", Message(code), number);
  return text;
}

void IdxFatal(int code, long number) {
  if (g_handler != nullptr) g_handler(code, number);
  // The line break before the text separates it from whatever the screen
  // showed last; FatalExit adds the one after it.
  platform::FatalExit("\n" + IdxFatalText(code, number), 1);
}

void SetIdxFatalHandler(IdxFatalHandler handler) { g_handler = handler; }

}  // namespace kesto::index
