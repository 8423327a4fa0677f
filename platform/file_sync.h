#ifndef KESTO_PLATFORM_FILE_SYNC_H_
#define KESTO_PLATFORM_FILE_SYNC_H_

#include <string_view>

namespace kesto::platform {

// Forces a written file's bytes to disk, so that a rename over an older file
// that follows can never put an incomplete one in its place. A failure is a
// fatal platform error.
void SyncFile(std::string_view name);

// Replaces `to` by `from`: syncs `from` and renames it over `to`. A failure
// is a fatal platform error.
void SyncAndRename(std::string_view from, std::string_view to);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_FILE_SYNC_H_
