#ifndef KESTO_MAINT_KEY_INDEX_BUILDER_H_
#define KESTO_MAINT_KEY_INDEX_BUILDER_H_

// The new log index (SCRATCH.IDX) grown on a worker thread while pass 2 is
// still writing the records it is built from: the keys go over in batches, in
// record order, and are added one by one as the engine would add them. Only
// the worker touches the index until Finish has joined it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "index/bulk_index.h"
#include "logdata/log_record.h"

namespace kesto::maint {

class KeyIndexBuilder {
 public:
  KeyIndexBuilder();
  ~KeyIndexBuilder();
  KeyIndexBuilder(const KeyIndexBuilder&) = delete;
  KeyIndexBuilder& operator=(const KeyIndexBuilder&) = delete;

  // Queues the maintenance keys of stored record `number` (call, name, QTH).
  void Add(const logdata::LogRecord& stored, std::int32_t number);
  // Hands over the keys queued so far.
  void Flush();
  // The last record the worker has keyed so far.
  std::int32_t done() const;
  // True when the worker has keyed everything handed over.
  bool idle() const;
  // Adds the end markers, waits for the worker and returns the index. When a
  // record's last key was refused, *failed_record names it (else 0).
  const index::BulkIndex& Finish(std::int32_t* failed_record);

 private:
  struct Key {
    std::string text;
    std::int32_t record;
    bool last_of_record;
  };
  void Hand();
  void Work();

  index::BulkIndex index_{true};
  std::vector<Key> batch_;
  std::deque<std::vector<Key>> queue_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  bool closed_ = false;
  bool working_ = false;
  std::int32_t done_ = 0;
  std::int32_t failed_record_ = 0;
  std::thread worker_;
};

}  // namespace kesto::maint

#endif  // KESTO_MAINT_KEY_INDEX_BUILDER_H_
