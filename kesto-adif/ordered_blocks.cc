#include "kesto-adif/ordered_blocks.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kesto::adif {

namespace {

bool MakeOnThisThread(std::size_t count, const MakeBlock& make, const TakeBlock& take) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text.clear();
    make(i, text);
    if (!take(i, text)) return false;
  }
  return true;
}

}  // namespace

bool MakeInOrder(std::size_t count, unsigned threads, const MakeBlock& make,
                 const TakeBlock& take) {
  if (threads <= 1 || count <= 1) return MakeOnThisThread(count, make, take);
  // Block i is made into slot i % window once block i - window is taken, so
  // a slot's text (and its capacity) is reused block after block. A slot has
  // its own cache line: its text's length changes at every append.
  const std::size_t window = 2 * static_cast<std::size_t>(threads);
  struct alignas(64) Slot {
    std::string text;
    bool ready = false;
  };
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable made, freed;
  std::size_t next = 0, taken = 0;
  bool stop = false;

  const auto work = [&] {
    for (;;) {
      std::size_t block;
      {
        std::unique_lock lock(mutex);
        freed.wait(lock, [&] { return stop || next >= count || next < taken + window; });
        if (stop || next >= count) return;
        block = next++;
      }
      Slot& slot = slots[block % window];
      slot.text.clear();
      make(block, slot.text);
      {
        std::lock_guard lock(mutex);
        slot.ready = true;
      }
      made.notify_one();  // only the taking thread waits for it
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads);
  // A system short of threads gets the work done with those it gave.
  try {
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  } catch (const std::system_error&) {
    if (pool.empty()) return MakeOnThisThread(count, make, take);
  }

  bool ok = true;
  for (std::size_t block = 0; block < count && ok; ++block) {
    Slot& slot = slots[block % window];
    {
      std::unique_lock lock(mutex);
      made.wait(lock, [&] { return slot.ready; });
    }
    ok = take(block, slot.text);
    {
      std::lock_guard lock(mutex);
      slot.ready = false;
      ++taken;
      if (!ok) stop = true;
    }
    freed.notify_all();
  }
  for (std::thread& t : pool) t.join();
  return ok;
}

}  // namespace kesto::adif
