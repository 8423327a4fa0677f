#ifndef KESTO_PLATFORM_FILE_NAMES_H_
#define KESTO_PLATFORM_FILE_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

namespace kesto::platform {

// File names match without regard to case, as on DOS: "Scratch.Idx" finds an
// existing SCRATCH.IDX. Only the last component of a path is matched that way;
// a directory part is used as given. Names are relative to the current
// directory unless they hold a directory part.

// The path of an existing entry whose name equals `name` ignoring case (an
// exact match is preferred), or nothing.
std::optional<std::string> FindFile(std::string_view name);

// The path to create or open for writing: the existing entry if there is one,
// otherwise the name with its last component in upper case.
std::string NameForWrite(std::string_view name);

// A file name's character as names are compared: a to z as A to Z (file
// names are plain ASCII, so nothing else changes).
char FileNameUpper(char c);
// True when the names are equal in that comparison.
bool SameFileName(std::string_view a, std::string_view b);

bool FileExists(std::string_view name);
// Removes the file if it exists; true when it is gone afterwards.
bool DeleteFile(std::string_view name);
// Renames `from` over `to` (atomic on one file system); false on failure, with
// errno set.
bool RenameFile(std::string_view from, std::string_view to);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_FILE_NAMES_H_
