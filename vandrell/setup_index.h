#ifndef KESTO_VANDRELL_SETUP_INDEX_H_
#define KESTO_VANDRELL_SETUP_INDEX_H_

#include <cstdint>
#include <string_view>

namespace kesto::vandrell {

// The index calls of the setup program, with file names matched without
// regard to case. A failure is the index engine's fatal error.

// Creates (or empties) the index file and leaves `slot` open on it.
void CreateIndex(std::string_view name, bool duplicates, int slot);
// Opens an existing index file in `slot`.
void OpenIndex(std::string_view name, bool duplicates, int slot);
// Adds `key` (at most 39 characters) with `record`; false when refused (a
// duplicate while duplicates are off).
bool AddKey(std::string_view key, std::int32_t record, int slot);
void CloseIndex(int slot);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_SETUP_INDEX_H_
