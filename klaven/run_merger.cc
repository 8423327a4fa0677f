#include "klaven/run_merger.h"

#include <cerrno>
#include <memory>
#include <new>

#include "klaven/failure.h"
#include "klaven/run_format.h"

namespace kesto::klaven {
namespace {

// A run's current record as a number that orders records the way the
// merge takes them: its first key bytes, inverted for a descending first
// field, so a match is decided without a jump. A run that is used up gets
// the largest number, so most matches are decided by the numbers alone;
// equal numbers go to the full comparison, through a jump that is
// mispredicted as often as they come. Two widths, chosen per sort. Each
// comes with the inner node of its tournament tree: the run that lost the
// match played there and its key, side by side, so a climb reads one node
// per level and looks nothing up by the run's number.

// Sixteen key bytes: enough where records seldom share their beginnings
// (numbers, calls).
struct ShortOrder {
  static constexpr size_t kWords = 2;  // key words of eight bytes held
  struct Key {
    unsigned __int128 head;
    bool operator==(const Key&) const = default;
  };
  struct alignas(32) Node {
    Key key;
    uint32_t run;
  };
  static Key Make(unsigned __int128 head, const KeyComparer&, const uint8_t*, size_t) {
    return Key{head};
  }
  static Key Invert(const Key& k) { return Key{~k.head}; }
  static Key Largest() { return Key{~static_cast<unsigned __int128>(0)}; }
  static uint32_t Less(const Key& a, const Key& b) { return a.head < b.head; }
  // a when `pick_a` is 1, b when it is 0; by masks.
  static Key Pick(uint32_t pick_a, const Key& a, const Key& b) {
    const unsigned __int128 m = static_cast<unsigned __int128>(0) - pick_a;
    return Key{(a.head & m) | (b.head & ~m)};
  }
  static Key Of(const Node& n) { return n.key; }
  static void Set(Node& n, const Key& k, uint32_t run) {
    n.key = k;
    n.run = run;
  }
};

// 24 key bytes: tables of calls and place names share their first words so
// often that sixteen bytes left a quarter of the matches to the full
// comparison; with 24 few are left.
struct LongOrder {
  static constexpr size_t kWords = 3;
  struct Key {
    unsigned __int128 head;  // key bytes 0-15
    uint64_t tail;           // key bytes 16-23
    bool operator==(const Key&) const = default;
  };
  struct alignas(32) Node {  // the key unpacked, so the node takes 32 bytes
    unsigned __int128 head;
    uint64_t tail;
    uint32_t run;
  };
  static Key Make(unsigned __int128 head, const KeyComparer& keys, const uint8_t* view,
                  size_t len) {
    return Key{head, keys.KeyWordOfPaddedView(view, len, 2)};
  }
  static Key Invert(const Key& k) { return Key{~k.head, ~k.tail}; }
  static Key Largest() { return Key{~static_cast<unsigned __int128>(0), ~uint64_t{0}}; }
  static uint32_t Less(const Key& a, const Key& b) {
    const uint32_t head_less = a.head < b.head;
    const uint32_t head_equal = a.head == b.head;
    return head_less | (head_equal & static_cast<uint32_t>(a.tail < b.tail));
  }
  static Key Pick(uint32_t pick_a, const Key& a, const Key& b) {
    const unsigned __int128 m = static_cast<unsigned __int128>(0) - pick_a;
    const uint64_t t = uint64_t{0} - pick_a;
    return Key{(a.head & m) | (b.head & ~m), (a.tail & t) | (b.tail & ~t)};
  }
  static Key Of(const Node& n) { return Key{n.head, n.tail}; }
  static void Set(Node& n, const Key& k, uint32_t run) {
    n.head = k.head;
    n.tail = k.tail;
    n.run = run;
  }
};

static_assert(sizeof(ShortOrder::Node) == 32 && sizeof(LongOrder::Node) == 32);

// Records of the run in memory fetched ahead of the merge.
constexpr size_t kMemoryLookAhead = 8;

// The current record of one run.
struct Head {
  const uint8_t* view;  // nullptr once the run is used up
  uint32_t len;         // view length (text and line end)
  bool crlf;
};

template <typename Order>
class Merger {
  using OrderKey = typename Order::Key;
  using Match = typename Order::Node;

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
      readers_.emplace_back(buffers + i * share, share, rec_len, fd, runs[i].start, runs[i].end,
                            runs[i].count);
    }
    for (size_t i = 0; i < k_; ++i) Advance(i);
    Build();
  }

  [[gnu::noinline]] uint64_t Run(ByteWriter& out) {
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
  [[gnu::always_inline]] void Advance(size_t i) {
    Head& h = heads_[i];
    if (i == file_runs_) {
      if (memory_taken_ == last_.count) {
        UsedUp(i);
        return;
      }
      const size_t at = memory_taken_++;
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
      const uint8_t* view;
      size_t len;
      bool crlf;
      if (!readers_[i].Next(&view, &len, &crlf)) {
        UsedUp(i);
        return;
      }
      h.view = view;
      h.len = static_cast<uint32_t>(len);
      h.crlf = crlf;
    }
    KeyPrefix p = keys_.Prefix(h.view, h.len);
    const unsigned __int128 head = (static_cast<unsigned __int128>(p.hi) << 64) | p.lo;
    const OrderKey key = Order::Make(head, keys_, h.view, h.len);
    order_[i] = ascending_ ? key : Order::Invert(key);
  }

  void UsedUp(size_t i) {
    heads_[i].view = nullptr;
    order_[i] = Order::Largest();
  }

  // True when run a's current record goes out before run b's.
  bool Before(uint32_t a, uint32_t b) const {
    if (!(order_[a] == order_[b])) return Order::Less(order_[a], order_[b]) != 0;
    return BeforeOnEqualKeys(a, b);
  }

  bool BeforeOnEqualKeys(uint32_t a, uint32_t b) const {
    const Head& x = heads_[a];
    const Head& y = heads_[b];
    if (x.view == nullptr) return y.view == nullptr && a < b;
    if (y.view == nullptr) return true;
    int c = keys_.CompareFromWord(x.view, x.len, y.view, y.len, Order::kWords);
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
        Order::Set(tree_[n], order_[b], b);
      } else {
        win[n] = b;
        Order::Set(tree_[n], order_[a], a);
      }
    }
    winner_ = k_ == 1 ? 0 : win[1];
  }

  // The climb from a leaf to the root. Matches between unequal keys are
  // decided without a jump (selections by mask), as they come in no order a
  // predictor could learn.
  [[gnu::always_inline]] void Replay(size_t run) {
    uint32_t w = static_cast<uint32_t>(run);
    OrderKey wk = order_[w];
    for (size_t n = (k_ + run) / 2; n >= 1; n /= 2) {
      Match& node = tree_[n];
      const uint32_t l = node.run;
      const OrderKey lk = Order::Of(node);
      if (__builtin_expect(lk == wk, 0)) {
        if (BeforeOnEqualKeys(l, w)) {  // the old loser beats the climber
          node.run = w;
          w = l;
        }
        continue;
      }
      const uint32_t lose = Order::Less(lk, wk);  // 1: the old loser beats the climber
      const uint32_t mask = 0u - lose;
      Order::Set(node, Order::Pick(lose, wk, lk), (w & mask) | (l & ~mask));
      w = (l & mask) | (w & ~mask);
      wk = Order::Pick(lose, lk, wk);
    }
    winner_ = w;
  }

  const KeyComparer& keys_;
  size_t k_;
  size_t file_runs_;                     // runs 0 .. file_runs_ - 1 are read from the file
  MemoryRun last_{nullptr, nullptr, 0};  // run file_runs_, if any
  std::unique_ptr<uint8_t[]> memory_;
  std::vector<RunReader> readers_;
  std::vector<Head> heads_;
  std::vector<OrderKey> order_;
  size_t memory_taken_ = 0;  // records of the run in memory merged so far
  std::vector<Match> tree_;
  std::vector<uint32_t> win_;  // winners of the matches, while the tree is built
  uint32_t winner_ = 0;
  bool ascending_;
};

}  // namespace

uint64_t MergeRuns(int fd, const std::vector<RunInfo>& runs, size_t rec_len,
                   const KeyComparer& keys, size_t share, ByteWriter& out, MergeKeys width,
                   uint8_t* buffers, const MemoryRun* last) {
  if (runs.empty() && last == nullptr) return 0;
  if (width == MergeKeys::kLong) {
    Merger<LongOrder> merger(fd, runs, rec_len, keys, share, buffers, last);
    return merger.Run(out);
  }
  Merger<ShortOrder> merger(fd, runs, rec_len, keys, share, buffers, last);
  return merger.Run(out);
}

}  // namespace kesto::klaven
