#ifndef KESTO_PLATFORM_DEVICES_IN_PARALLEL_H_
#define KESTO_PLATFORM_DEVICES_IN_PARALLEL_H_

// Independent pieces of work shared out to worker threads: each thread,
// this one among them, takes the next piece not yet taken until none is
// left, so pieces of uneven size even out.

#include <sched.h>

#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace kesto::platform {

// The processors this process may run on: its affinity mask (a `taskset`
// or a container's limit), else the machine's count; at least 1.
inline unsigned UsableProcessors() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int n = CPU_COUNT(&allowed);
    if (n > 0) return static_cast<unsigned>(n);
  }
  const unsigned machine = std::thread::hardware_concurrency();
  return machine > 0 ? machine : 1;
}

// Runs work(i) for i = 0 .. count - 1 on up to `threads` threads (this one
// included) and returns when all are done. A system short of threads gets
// the work done with those it gave, at worst on this thread alone.
template <typename Work>
void InParallel(std::size_t count, unsigned threads, const Work& work) {
  std::atomic<std::size_t> next{0};
  const auto take = [&] {
    for (std::size_t i; (i = next++) < count;) work(i);
  };
  std::vector<std::thread> helpers;
  try {
    for (unsigned t = 1; t < threads && t < count; ++t) helpers.emplace_back(take);
  } catch (const std::system_error&) {
  }
  take();
  for (std::thread& t : helpers) t.join();
}

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_DEVICES_IN_PARALLEL_H_
