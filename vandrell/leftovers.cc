/*
 * Builds the old program names from kLeftoverSuffixes; the check and the removal both use that
 * list, so they cover the same files.
 */
#include "vandrell/leftovers.h"

#include "platform/files/file_names.h"

namespace kesto::vandrell {

std::vector<std::string> LeftoverNames() {
  std::vector<std::string> names;
  for (std::string_view suffix : kLeftoverSuffixes) {
    // The suffix "1ST" gives "KESTO1ST.exe".
    names.push_back("KESTO" + std::string(suffix) + ".exe");
  }
  return names;
}

bool AnyLeftoverExists() {
  for (const std::string& name : LeftoverNames()) {
    if (platform::FileExists(name)) return true;
  }
  return false;
}

void RemoveLeftovers() {
  for (const std::string& name : LeftoverNames()) {
    platform::DeleteFile(name);
  }
}

}  // namespace kesto::vandrell
