#ifndef KESTO_PLATFORM_PRINTER_H_
#define KESTO_PLATFORM_PRINTER_H_

#include <memory>
#include <string_view>

namespace kesto::platform {

// LPT1. The target comes from the environment variable KESTO_PRINTER: a path
// (a file, appended to, or a device), or "|command" (split into words and
// spawned without a shell, the bytes on its standard input). Unset: "lp -o raw"
// when lp is on PATH. Bytes go out exactly as given. A command's own output
// and error output are discarded (they would overwrite the screen); SIGPIPE is
// ignored from the first Open on, so a command that ends early fails Close
// instead of ending the program.
class Printer {
 public:
  virtual ~Printer() = default;
  // Nothing when the printer cannot be opened (the callers' "printer open
  // failure" messages).
  static std::unique_ptr<Printer> Open();
  virtual void Write(std::string_view bytes) = 0;
  // Flushes and closes; for a command, waits for it. False when the output
  // could not be delivered.
  virtual bool Close() = 0;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_PRINTER_H_
