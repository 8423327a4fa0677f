/*
 * Collects index keys record by record, joins parts built separately, and writes the index on a
 * background thread. Add and Append come first, then StartWrite, then Finish; a failed record is
 * remembered by number and reported only by Finish.
 */
#include "kesto/maint/key_index_builder.h"

#include "index/log_keys.h"

namespace kesto::maint {

KeyIndexBuilder::~KeyIndexBuilder() {
  if (writer_.joinable()) writer_.join();
}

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

void KeyIndexBuilder::Append(KeyIndexBuilder&& later) {
  index_.Append(std::move(later.index_));
  // The earlier part's failure wins: with 40 here and 9000 in later, 40 is kept.
  if (failed_record_ == 0) failed_record_ = later.failed_record_;
  later.failed_record_ = 0;
}

void KeyIndexBuilder::StartWrite(std::string path, int threads) {
  if (failed_record_ != 0) {
    error_ = "Add key failure -1 at record " + std::to_string(failed_record_);
    return;
  }
  index_.Add(index::kNameEndMarker, index::kEndMarkerRecord);
  index_.Add(index::kQthEndMarker, index::kEndMarkerRecord);
  // The thread captures this, so the builder must not be moved until the join.
  writer_ = std::thread([this, path = std::move(path), threads] {
    written_ = index_.WriteFile(path, &error_, true, threads);
    if (!written_) error_ = "cannot write the new index: " + error_;
  });
}

bool KeyIndexBuilder::Finish(std::string* error) {
  // Joining first makes the thread's written_ and error_ safe to read.
  if (writer_.joinable()) writer_.join();
  if (!written_) *error = error_;
  return written_;
}

}  // namespace kesto::maint
