/*
 * Turns stored log records into index keys on the calling thread and adds them to the index on a
 * worker. Add fills a private batch, Hand moves it into the locked queue, and Work takes batches
 * out in order. The caller ends with Finish, after which nothing more may be added.
 */
#include "kesto/maint/key_index_builder.h"

#include "index/log_keys.h"

namespace kesto::maint {
namespace {
constexpr std::size_t kBatchKeys = 12288;
}  // namespace

// worker_ is the last member declared, so the thread starts only once the mutex, queue and index
// exist.
KeyIndexBuilder::KeyIndexBuilder() : worker_([this] { Work(); }) { batch_.reserve(kBatchKeys); }

KeyIndexBuilder::~KeyIndexBuilder() {
  if (worker_.joinable()) {
    // Abandoned (the run failed): what is still queued is of no use.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.clear();
      closed_ = true;
    }
    ready_.notify_one();
    worker_.join();
  }
}

void KeyIndexBuilder::Add(const logdata::LogRecord& stored, std::int32_t number) {
  index::LogKeys keys = index::MaintenanceKeys(stored);
  // An empty call gives no key, as the engine's key routine skips it.
  if (!keys.call.empty()) batch_.push_back({std::move(keys.call), number, false});
  if (keys.name) batch_.push_back({std::move(*keys.name), number, false});
  if (keys.qth) batch_.push_back({std::move(*keys.qth), number, false});
  // If record 8 gives no key, the batch may still end with a key of record 7; the number check
  // leaves that one alone.
  if (!batch_.empty() && batch_.back().record == number) batch_.back().last_of_record = true;
  if (batch_.size() >= kBatchKeys) Hand();
}

void KeyIndexBuilder::Hand() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(batch_));
  }
  ready_.notify_one();
  batch_ = {};
  batch_.reserve(kBatchKeys);
}

void KeyIndexBuilder::Flush() {
  if (!batch_.empty()) Hand();
}

bool KeyIndexBuilder::idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.empty() && !working_;
}

std::int32_t KeyIndexBuilder::done() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return done_;
}

void KeyIndexBuilder::Work() {
  for (;;) {
    std::vector<Key> keys;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return closed_ || !queue_.empty(); });
      // An empty queue here means closed_ is set; batches still queued at closing are worked off
      // first.
      if (queue_.empty()) return;
      keys = std::move(queue_.front());
      queue_.pop_front();
      // Set under the lock that covers the pop, so idle() cannot report true while a batch is in
      // hand.
      working_ = true;
    }
    std::int32_t failed = 0;
    for (const Key& k : keys) {
      int result = index_.Add(k.text, k.record);
      if (k.last_of_record && result == -1 && failed == 0) failed = k.record;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    working_ = false;
    // End markers belong to no log record, so the search from the back skips them; a batch of
    // markers alone leaves done_ as it was.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
      if (k->record != index::kEndMarkerRecord) {
        done_ = k->record;
        break;
      }
    }
    // The first failure is kept across batches.
    if (failed_record_ == 0) failed_record_ = failed;
  }
}

const index::BulkIndex& KeyIndexBuilder::Finish(std::int32_t* failed_record) {
  batch_.push_back({index::kNameEndMarker, index::kEndMarkerRecord, false});
  batch_.push_back({index::kQthEndMarker, index::kEndMarkerRecord, false});
  Hand();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  ready_.notify_one();
  worker_.join();
  *failed_record = failed_record_;
  return index_;
}

}  // namespace kesto::maint
