/*
 * Passes the setup program's index calls to the index engine, converting file names, the
 * duplicates flag and the add result on the way.
 */
#include "vandrell/setup_index.h"

#include <string>

#include "index/idx.h"
#include "platform/files/file_names.h"

namespace kesto::vandrell {

void CreateIndex(std::string_view name, bool duplicates, int slot) {
  index::IdxCreate(platform::NameForWrite(name).c_str(), duplicates ? 1 : 0, slot);
}

void OpenIndex(std::string_view name, bool duplicates, int slot) {
  index::IdxOpen(platform::NameForWrite(name).c_str(), duplicates ? 1 : 0, slot);
}

bool AddKey(std::string_view key, std::int32_t record, int slot) {
  // The engine takes a zero-terminated string, which a string_view need not be.
  const std::string text(key);
  return index::IdxAdd(text.c_str(), record, slot) == 1;
}

void CloseIndex(int slot) { index::IdxClose(slot); }

}  // namespace kesto::vandrell
