#ifndef KESTO_PLATFORM_DEVICES_ORDERED_BLOCKS_H_
#define KESTO_PLATFORM_DEVICES_ORDERED_BLOCKS_H_

// Work cut into blocks that worker threads make side by side while the
// caller's thread takes them one after the other in block order: the passes
// that turn each record into something on its own (an ADIF text, a sort
// line, a new record and its keys) but write the results in record order.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kesto::platform {

// Calls make(b, block) for b = 0 .. count - 1 on up to `threads` worker
// threads and take(b, block) on this thread for b in order; take returns
// false to stop the run (blocks already begun are finished, none is taken
// after it) and MakeInOrder then returns false. A Block object is used again
// for later blocks (make gets it as the take of an earlier block left it),
// so its capacity is reused. At most 2 x `threads` made blocks wait at a
// time. With `threads` <= 1, or when the system starts no thread, every
// block is made and taken on this thread.
template <typename Block, typename Make, typename Take>
bool MakeInOrder(std::size_t count, unsigned threads, Make make, Take take) {
  const auto on_this_thread = [&] {
    Block block{};
    for (std::size_t b = 0; b < count; ++b) {
      make(b, block);
      if (!take(b, block)) return false;
    }
    return true;
  };
  if (threads <= 1 || count <= 1) return on_this_thread();
  // Block b is made into slot b % window once block b - window is taken. A
  // slot has its own cache line: its block changes at every append.
  const std::size_t window = 2 * static_cast<std::size_t>(threads);
  struct alignas(64) Slot {
    Block block{};
    bool ready = false;
  };
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable made, freed;
  std::size_t next = 0, taken = 0;
  bool stop = false;

  const auto work = [&] {
    for (;;) {
      std::size_t b;
      {
        std::unique_lock lock(mutex);
        freed.wait(lock, [&] { return stop || next >= count || next < taken + window; });
        if (stop || next >= count) return;
        b = next++;
      }
      Slot& slot = slots[b % window];
      make(b, slot.block);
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
    if (pool.empty()) return on_this_thread();
  }

  bool ok = true;
  for (std::size_t b = 0; b < count && ok; ++b) {
    Slot& slot = slots[b % window];
    {
      std::unique_lock lock(mutex);
      made.wait(lock, [&] { return slot.ready; });
    }
    ok = take(b, slot.block);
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

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_DEVICES_ORDERED_BLOCKS_H_
