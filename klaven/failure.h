#ifndef KESTO_KLAVEN_FAILURE_H_
#define KESTO_KLAVEN_FAILURE_H_

#include <new>
#include <string>

namespace kesto::klaven {

// Exit codes of the sort utility; every failure ends the program at once.
enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 1,
  kExitNoInput = 2,
  kExitInputIo = 3,
  kExitRecordTooLong = 4,
  kExitOutputDiskFull = 5,
  kExitWorkDiskFull = 6,
  kExitCreateOutput = 7,
  kExitOutputIo = 8,
  kExitCreateIntermediate = 9,
  kExitIntermediateIo = 10,
  kExitReopen = 11,
  kExitNoMemory = 12,
  kExitCreateKeyFile = 13,
  kExitKeyBuffer = 14,
  kExitFreeSpace = 15,
  kExitKeySort = 20,
};

// A failure to report: its exit code and message. With `with_error_text` the
// message is followed by ": " and the system's text for `error_number`.
struct Failure {
  int code;
  std::string message;
  bool with_error_text = false;
  int error_number = 0;
};

// Builds a failure that carries the system's text for the current errno.
Failure SystemFailure(int code, std::string message);

// Prints the failure on standard error, removes the work files still
// registered and ends the program with the failure's code.
[[noreturn]] void Fail(const Failure& failure);
[[noreturn]] void Fail(int code, const std::string& message);
[[noreturn]] void FailWithErrno(int code, const std::string& message);

// The text Fail prints for `failure` (without any trailing newline added).
std::string FailureText(const Failure& failure);

// Returns make(); when an allocation in it fails, the program ends with
// `code` and `message` instead (the heap beyond the memory budget ran out).
template <typename F>
auto OrOutOfMemory(int code, const char* message, F&& make) -> decltype(make()) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    Fail(code, message);
  }
}

// Work files (intermediate file, key file and sorted key file, temporary
// output) that must not outlive a failure or a fatal signal. A slot is freed
// when the file is removed or renamed into place.
enum class WorkFile { kIntermediate, kKeyFile, kSortedKeyFile, kOutputTemp, kCount };
void RegisterWorkFile(WorkFile slot, const std::string& path);
void ForgetWorkFile(WorkFile slot);
// Removes the file of the slot (if registered) and frees the slot.
void RemoveWorkFile(WorkFile slot);

// Installs the handlers that remove registered work files when the program is
// interrupted, and makes an exceeded file-size limit a write error.
void InstallSignalCleanup();

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_FAILURE_H_
