/*
 * Prints printf-style lines to the standard streams; each method returns before touching its
 * arguments when its flag is off.
 */
#include "klaven/reporter.h"

#include <cstdarg>

namespace kesto::klaven {

void Reporter::Info(const char* format, ...) const {
  if (!info_) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

void Reporter::Verbose(const char* format, ...) const {
  if (!verbose_) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(verbose_out_, format, args);
  va_end(args);
}

}  // namespace kesto::klaven
