#ifndef KESTO_MAINT_ORDERED_BLOCKS_H_
#define KESTO_MAINT_ORDERED_BLOCKS_H_

// Work over items 0 .. count - 1 cut into blocks that worker threads make
// side by side and this thread joins one after the other in item order: the
// passes that turn each record into something on its own (a sort line, a
// new record and its keys) but write the results in record order.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace kesto::maint {

// Calls make(first, end, block) on up to `workers` threads and then
// join(first, end, block) here for each block of `block_items` items in
// order. A block object is used again for later blocks: join leaves it ready
// for the next make. Workers run at most two blocks each ahead of the join,
// so the memory held stays a few blocks.
template <typename Block, typename Make, typename Join>
void InOrderedBlocks(std::size_t count, std::size_t block_items, std::size_t workers, Make make,
                     Join join) {
  const std::size_t blocks = (count + block_items - 1) / block_items;
  workers = std::max<std::size_t>(1, std::min(workers, blocks));
  const std::size_t window = 2 * workers;
  struct Slot {
    Block block{};
    bool ready = false;
  };
  std::vector<Slot> ring(window);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t taken = 0;
  std::size_t joined = 0;
  auto first = [&](std::size_t b) { return b * block_items; };
  auto end = [&](std::size_t b) { return std::min(count, (b + 1) * block_items); };
  auto work = [&] {
    for (;;) {
      std::size_t b;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return taken >= blocks || taken < joined + window; });
        if (taken >= blocks) return;
        b = taken++;
      }
      Slot& slot = ring[b % window];
      make(first(b), end(b), slot.block);
      {
        std::lock_guard<std::mutex> lock(mutex);
        slot.ready = true;
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < workers; ++k) threads.emplace_back(work);
  for (std::size_t b = 0; b < blocks; ++b) {
    Slot& slot = ring[b % window];
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return slot.ready; });
    }
    join(first(b), end(b), slot.block);
    {
      std::lock_guard<std::mutex> lock(mutex);
      slot.ready = false;
      ++joined;
    }
    changed.notify_all();
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace kesto::maint

#endif  // KESTO_MAINT_ORDERED_BLOCKS_H_
