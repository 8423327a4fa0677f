#ifndef KESTO_MAINT_KEY_INDEX_BUILDER_H_
#define KESTO_MAINT_KEY_INDEX_BUILDER_H_

// The keys of the new log index (SCRATCH.IDX), taken from the records as
// pass 2 makes them, in record order (in parts made side by side and joined
// in order), and written as one sorted build (index/index_builder.h) on a
// thread of its own while pass 3 counts the statistics.

#include <cstdint>
#include <string>
#include <thread>

#include "index/index_builder.h"
#include "logdata/log_record.h"

namespace kesto::maint {

class KeyIndexBuilder {
 public:
  KeyIndexBuilder() = default;
  // Waits for a write begun and not finished (the run failed meanwhile).
  ~KeyIndexBuilder();
  KeyIndexBuilder(KeyIndexBuilder&&) = default;
  KeyIndexBuilder& operator=(KeyIndexBuilder&&) = delete;

  // Takes the maintenance keys of stored record `number` (call, name, QTH).
  void Add(const logdata::LogRecord& stored, std::int32_t number);
  // Takes the keys of `later`, whose records follow these.
  void Append(KeyIndexBuilder&& later);
  // Adds the end markers and begins writing the index to `path`, fsynced,
  // sorting on `threads` threads.
  void StartWrite(std::string path, int threads);
  // Waits for the write. False with *error set when a record's last key
  // could not be taken ("Add key failure -1 at record N") or the file could
  // not be written.
  bool Finish(std::string* error);

 private:
  index::IndexBuilder index_{true};
  std::int32_t failed_record_ = 0;
  std::thread writer_;
  bool written_ = false;
  std::string error_;
};

}  // namespace kesto::maint

#endif  // KESTO_MAINT_KEY_INDEX_BUILDER_H_
