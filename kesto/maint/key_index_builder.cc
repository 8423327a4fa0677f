#include "kesto/maint/key_index_builder.h"

#include "index/log_keys.h"

namespace kesto::maint {

void KeyIndexBuilder::Add(const logdata::LogRecord& stored, std::int32_t number) {
  const index::LogKeys keys = index::MaintenanceKeys(stored);
  // An empty call gives no key, as the engine's key routine skips it; the
  // record fails when the last key it gives cannot be taken.
  bool last = true;
  if (!keys.call.empty()) last = index_.Add(keys.call, number);
  if (keys.name) last = index_.Add(*keys.name, number);
  if (keys.qth) last = index_.Add(*keys.qth, number);
  if (!last && failed_record_ == 0) failed_record_ = number;
}

bool KeyIndexBuilder::Write(const std::string& path, std::string* error) {
  if (failed_record_ != 0) {
    *error = "Add key failure -1 at record " + std::to_string(failed_record_);
    return false;
  }
  index_.Add(index::kNameEndMarker, index::kEndMarkerRecord);
  index_.Add(index::kQthEndMarker, index::kEndMarkerRecord);
  if (!index_.WriteFile(path, error)) {
    *error = "cannot write the new index: " + *error;
    return false;
  }
  return true;
}

}  // namespace kesto::maint
