// Blocks made on threads are taken in order, never more than the window
// ahead of the taker, and a take that fails ends the run.

#include "platform/devices/ordered_blocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace kesto::platform {
namespace {

TEST(OrderedBlocksTest, TakenInOrderWithinTheWindowAndStoppedByAFailedTake) {
  struct Case {
    unsigned threads;
    std::size_t count;
    long stop_at;  // the take that fails; -1 none
  };
  for (const Case c : {Case{1, 50, -1}, Case{4, 500, -1}, Case{4, 500, 100}, Case{3, 1, -1},
                       Case{8, 0, -1}, Case{2, 300, 0}}) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.count) +
                 " blocks, stop at " + std::to_string(c.stop_at));
    std::atomic<long> highest_made{-1};
    std::atomic<long> made{0};
    long taken = 0;
    bool in_order = true, ahead_of_window = false;
    const std::size_t window = 2 * static_cast<std::size_t>(c.threads);
    const bool ok = MakeInOrder<std::string>(
        c.count, c.threads,
        [&](std::size_t block, std::string& text) {
          text = "block " + std::to_string(block);
          ++made;
          long seen = highest_made.load();
          while (static_cast<long>(block) > seen &&
                 !highest_made.compare_exchange_weak(seen, block)) {
          }
        },
        [&](std::size_t block, std::string& text) {
          in_order = in_order && static_cast<long>(block) == taken &&
                     text == "block " + std::to_string(block);
          // While block b is taken, blocks up to b + window - 1 may be made.
          if (highest_made.load() >= static_cast<long>(block + window)) ahead_of_window = true;
          ++taken;
          return static_cast<long>(block) != c.stop_at;
        });
    EXPECT_TRUE(in_order);
    EXPECT_FALSE(ahead_of_window);
    EXPECT_EQ(ok, c.stop_at < 0);
    EXPECT_EQ(taken, c.stop_at < 0 ? static_cast<long>(c.count) : c.stop_at + 1);
    if (c.stop_at >= 0) {
      EXPECT_LE(made.load(), c.stop_at + static_cast<long>(window));
    }
  }
}

}  // namespace
}  // namespace kesto::platform
