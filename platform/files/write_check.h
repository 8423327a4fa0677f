#ifndef KESTO_PLATFORM_WRITE_CHECK_H_
#define KESTO_PLATFORM_WRITE_CHECK_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::platform {

// A file the program would have to write but could not.
struct WriteRefusal {
  std::string name;  // the file as found (or as it would be created)
  int error;         // the system's reason, errno (EACCES, EROFS, ...)
};

// Checks at start-up, before anything is written, that every file of
// `names` (matched without regard to case) can be written: an existing one
// must open for writing, a missing one must be creatable in its directory.
// Returns the first that cannot, with the system's reason; nothing is
// changed on disk.
std::optional<WriteRefusal> FirstUnwritable(const std::vector<std::string_view>& names);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_WRITE_CHECK_H_
