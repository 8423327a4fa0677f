#include "klaven/run_merger.h"

#include <cerrno>
#include <memory>
#include <new>

#include "klaven/failure.h"
#include "klaven/line_reader.h"

namespace kesto::klaven {
namespace {

// The first sixteen key bytes of a run's current record as one number that
// orders records the way the merge takes them (inverted for a descending
// first field), so a match is one branch-free comparison. A run that is used
// up gets the largest number, so most matches are decided by the numbers
// alone.
using OrderKey = unsigned __int128;

// Records of the run in memory fetched ahead of the merge.
constexpr size_t kMemoryLookAhead = 8;

// An inner node of the tournament tree: the run that lost the match played
// there and its order key, kept side by side so a climb reads one node per
// level and looks nothing up by the run's number.
struct alignas(32) Match {
  OrderKey key;
  uint32_t run;
};

// The current record of one run.
struct Head {
  const uint8_t* view;  // nullptr once the run is used up
  uint32_t len;         // view length (text and line end)
  bool crlf;
};

class Merger {
 public:
  Merger(int fd, const std::vector<RunInfo>& runs, size_t rec_len, const KeyComparer& keys,
         size_t share, uint8_t* buffers, const MemoryRun* last)
      : keys_(keys),
        k_(runs.size() + (last != nullptr ? 1 : 0)),
        file_runs_(runs.size()),
        ascending_(keys.first_sign() > 0) {
    if (last != nullptr) last_ = *last;
    OrOutOfMemory(kExitNoMemory, "Major Error. Insufficient memory for run array.\n", [&] {
      heads_.resize(k_);
      order_.resize(k_);
      remaining_.resize(k_);
      tree_.resize(k_ + 1);
      win_.resize(2 * k_);
    });
    OrOutOfMemory(kExitNoMemory, "Major Error. Insufficient memory for run item\n",
                  [&] { readers_.reserve(file_runs_); });
    if (buffers == nullptr) {
      // The last share too has the slack of the output's block copy after it.
      memory_.reset(new (std::nothrow) uint8_t[file_runs_ * share + kCopySlack]);
      if (!memory_) Fail(kExitNoMemory, "Major Error. Insufficient memory for run item buffer.\n");
      buffers = memory_.get();
    }
    for (size_t i = 0; i < file_runs_; ++i) {
      readers_.emplace_back(buffers + i * share, share, rec_len, fd,
                            Failure{kExitIntermediateIo, "I/O error on intermediate file"});
      readers_[i].SetRange(runs[i].start, runs[i].end);
      remaining_[i] = runs[i].count;
    }
    if (last != nullptr) remaining_[file_runs_] = last_.count;
    for (size_t i = 0; i < k_; ++i) Advance(i);
    Build();
  }

  uint64_t Run(ByteWriter& out) {
    uint64_t written = 0;
    for (;;) {
      uint32_t w = winner_;
      const Head& h = heads_[w];
      if (h.view == nullptr) break;
      out.PutRecord(h.view, h.len - 1, h.crlf);
      ++written;
      Advance(w);
      Replay(w);
    }
    return written;
  }

 private:
  void Advance(size_t i) {
    Head& h = heads_[i];
    if (remaining_[i] == 0) {
      h.view = nullptr;
      order_[i] = ~OrderKey{0};
      return;
    }
    --remaining_[i];
    if (i == file_runs_) {
      const size_t at = last_.count - 1 - remaining_[i];
      const SortItem& item = last_.items[at];
      // Its records lie in the order they were read: the one a few places
      // on is fetched while the merge goes on.
      if (at + kMemoryLookAhead < last_.count) {
        __builtin_prefetch(last_.base + last_.items[at + kMemoryLookAhead].offset);
      }
      h.view = last_.base + item.offset;
      h.len = static_cast<uint32_t>(item.len());
      h.crlf = item.crlf();
    } else {
      LineRecord rec;
      if (!readers_[i].Next(&rec)) {
        errno = EIO;  // the run ended before its count
        FailWithErrno(kExitIntermediateIo, "I/O error on intermediate file");
      }
      h.len = static_cast<uint32_t>(rec.text_len + 1);
      h.view = rec.view;
      h.crlf = rec.crlf;
    }
    KeyPrefix p = keys_.Prefix(h.view, h.len);
    OrderKey key = (OrderKey{p.hi} << 64) | p.lo;
    order_[i] = ascending_ ? key : ~key;
  }

  // True when run a's current record goes out before run b's.
  bool Before(uint32_t a, uint32_t b) const {
    if (order_[a] != order_[b]) return order_[a] < order_[b];
    return BeforeOnEqualKeys(a, b);
  }

  bool BeforeOnEqualKeys(uint32_t a, uint32_t b) const {
    const Head& x = heads_[a];
    const Head& y = heads_[b];
    if (x.view == nullptr) return y.view == nullptr && a < b;
    if (y.view == nullptr) return true;
    int c = keys_.CompareFromWord(x.view, x.len, y.view, y.len, 2);  // the key's two words
    return c < 0 || (c == 0 && a < b);
  }

  // Leaves are nodes k_ .. 2k_-1 of a complete binary tree; each inner node
  // 1 .. k_-1 keeps the loser of the match played there.
  void Build() {
    std::vector<uint32_t>& win = win_;
    for (size_t i = 0; i < k_; ++i) win[k_ + i] = static_cast<uint32_t>(i);
    for (size_t n = k_ - 1; n >= 1; --n) {
      uint32_t a = win[2 * n];
      uint32_t b = win[2 * n + 1];
      if (Before(a, b)) {
        win[n] = a;
        tree_[n] = Match{order_[b], b};
      } else {
        win[n] = b;
        tree_[n] = Match{order_[a], a};
      }
    }
    winner_ = k_ == 1 ? 0 : win[1];
  }

  // The climb from a leaf to the root. Matches between unequal keys are
  // decided without a jump (selections by mask), as they come in no order a
  // predictor could learn.
  void Replay(size_t run) {
    uint32_t w = static_cast<uint32_t>(run);
    OrderKey wk = order_[w];
    for (size_t n = (k_ + run) / 2; n >= 1; n /= 2) {
      Match& node = tree_[n];
      const uint32_t l = node.run;
      const OrderKey lk = node.key;
      if (__builtin_expect(lk == wk, 0)) {
        if (BeforeOnEqualKeys(l, w)) {  // the old loser beats the climber
          node.run = w;
          w = l;
        }
        continue;
      }
      const uint32_t lose = lk < wk;  // 1: the old loser beats the climber
      const uint32_t mask = 0u - lose;
      const OrderKey key_mask = OrderKey{0} - lose;
      node.run = (w & mask) | (l & ~mask);
      node.key = (wk & key_mask) | (lk & ~key_mask);
      w = (l & mask) | (w & ~mask);
      wk = (lk & key_mask) | (wk & ~key_mask);
    }
    winner_ = w;
  }

  const KeyComparer& keys_;
  size_t k_;
  size_t file_runs_;          // runs 0 .. file_runs_ - 1 are read from the file
  MemoryRun last_{nullptr, nullptr, 0};  // run file_runs_, if any
  std::unique_ptr<uint8_t[]> memory_;
  std::vector<LineReader> readers_;
  std::vector<Head> heads_;
  std::vector<OrderKey> order_;
  std::vector<uint64_t> remaining_;
  std::vector<Match> tree_;
  std::vector<uint32_t> win_;  // winners of the matches, while the tree is built
  uint32_t winner_ = 0;
  bool ascending_;
};

}  // namespace

uint64_t MergeRuns(int fd, const std::vector<RunInfo>& runs, size_t rec_len,
                   const KeyComparer& keys, size_t share, ByteWriter& out, uint8_t* buffers,
                   const MemoryRun* last) {
  if (runs.empty() && last == nullptr) return 0;
  Merger merger(fd, runs, rec_len, keys, share, buffers, last);
  return merger.Run(out);
}

}  // namespace kesto::klaven
