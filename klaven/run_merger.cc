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

// The current record of one run.
struct Head {
  const uint8_t* view;  // nullptr once the run is used up
  uint32_t len;         // view length (text and line end)
  bool crlf;
};

class Merger {
 public:
  Merger(int fd, const std::vector<RunInfo>& runs, size_t rec_len, const KeyComparer& keys,
         size_t share)
      : keys_(keys), k_(runs.size()), ascending_(keys.first_sign() > 0) {
    OrOutOfMemory(kExitNoMemory, "Major Error. Insufficient memory for run array.\n", [&] {
      heads_.resize(k_);
      order_.resize(k_);
      remaining_.resize(k_);
      tree_.resize(k_ + 1);
      win_.resize(2 * k_);
    });
    OrOutOfMemory(kExitNoMemory, "Major Error. Insufficient memory for run item\n",
                  [&] { readers_.reserve(k_); });
    // The last share too has the slack of the output's block copy after it.
    memory_.reset(new (std::nothrow) uint8_t[k_ * share + kCopySlack]);
    if (!memory_) Fail(kExitNoMemory, "Major Error. Insufficient memory for run item buffer.\n");
    for (size_t i = 0; i < k_; ++i) {
      readers_.emplace_back(memory_.get() + i * share, share, rec_len, fd,
                            Failure{kExitIntermediateIo, "I/O error on intermediate file"});
      readers_[i].SetRange(runs[i].start, runs[i].end);
      remaining_[i] = runs[i].count;
      Advance(i);
    }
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
    LineRecord rec;
    if (!readers_[i].Next(&rec)) {
      errno = EIO;  // the run ended before its count
      FailWithErrno(kExitIntermediateIo, "I/O error on intermediate file");
    }
    --remaining_[i];
    h.len = static_cast<uint32_t>(rec.text_len + 1);
    h.view = rec.view;
    h.crlf = rec.crlf;
    KeyPrefix p = keys_.Prefix(rec.view, h.len);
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
        tree_[n] = b;
      } else {
        win[n] = b;
        tree_[n] = a;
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
      const uint32_t l = tree_[n];
      const OrderKey lk = order_[l];
      if (__builtin_expect(lk == wk, 0)) {
        if (BeforeOnEqualKeys(l, w)) {  // the old loser beats the climber
          tree_[n] = w;
          w = l;
        }
        continue;
      }
      const uint32_t lose = lk < wk;  // 1: the old loser beats the climber
      const uint32_t mask = 0u - lose;
      const OrderKey key_mask = OrderKey{0} - lose;
      tree_[n] = (w & mask) | (l & ~mask);
      w = (l & mask) | (w & ~mask);
      wk = (lk & key_mask) | (wk & ~key_mask);
    }
    winner_ = w;
  }

  const KeyComparer& keys_;
  size_t k_;
  std::unique_ptr<uint8_t[]> memory_;
  std::vector<LineReader> readers_;
  std::vector<Head> heads_;
  std::vector<OrderKey> order_;
  std::vector<uint64_t> remaining_;
  std::vector<uint32_t> tree_;
  std::vector<uint32_t> win_;  // winners of the matches, while the tree is built
  uint32_t winner_ = 0;
  bool ascending_;
};

}  // namespace

uint64_t MergeRuns(int fd, const std::vector<RunInfo>& runs, size_t rec_len,
                   const KeyComparer& keys, size_t share, ByteWriter& out) {
  if (runs.empty()) return 0;
  Merger merger(fd, runs, rec_len, keys, share);
  return merger.Run(out);
}

}  // namespace kesto::klaven
