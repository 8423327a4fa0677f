#include "index/index_builder.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "index/index_format.h"
#include "platform/devices/in_parallel.h"
#include "platform/files/file_replacement.h"

namespace kesto::index {
namespace {

// Below this many pairs one thread sorts faster than several start.
constexpr size_t kParallelFrom = size_t{1} << 16;
// The first two key bytes pick a bucket; buckets are sorted on their own.
constexpr int kBucketBits = 16;
constexpr size_t kBuckets = size_t{1} << kBucketBits;
// The file is filled and written this many bytes at a time.
constexpr int64_t kWritePiece = int64_t{8} << 20;

uint64_t BigEndianWord(const char* p, size_t n) {
  uint64_t w = 0;
  for (size_t i = 0; i < 8; ++i) w = w << 8 | (i < n ? static_cast<uint8_t>(p[i]) : 0);
  return w;
}

void PutBigEndianWord(char* p, uint64_t w) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(w >> (56 - 8 * i));
}

}  // namespace

// Memory of `bytes` that asks for huge pages: tens of megabytes touched once
// each fault far less often so.
void* IndexBuilder::LargeAlloc(size_t bytes) {
  constexpr size_t kHugePage = size_t{2} << 20;
  const size_t rounded = (std::max<size_t>(bytes, 1) + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (p == nullptr) throw std::bad_alloc();
  madvise(p, rounded, MADV_HUGEPAGE);  // a hint; without it all still works
  return p;
}

// One level of the tree: its entries in key order (indexes into the sorted
// pairs; the leaves hold them all) and where each node starts. Node j holds
// the entries from begin[j] up to the one before begin[j + 1]; that one goes
// up to the next level as the separator. The last node ends with the level.
struct IndexBuilder::Level {
  bool leaves = false;
  std::vector<uint32_t> entries;
  size_t count = 0;
  std::vector<size_t> begin;

  size_t End(size_t node) const { return node + 1 < begin.size() ? begin[node + 1] - 1 : count; }
  uint32_t At(size_t i) const { return leaves ? static_cast<uint32_t>(i) : entries[i]; }
};

IndexBuilder::IndexBuilder(bool duplicates) : duplicates_(duplicates) {}

bool IndexBuilder::Add(std::string_view key, int32_t record) {
  if (key.empty() || key.size() > static_cast<size_t>(kMaxKeyLength) || record == -1 ||
      key.find('\0') != std::string_view::npos || count_ >= UINT32_MAX) {
    return false;
  }
  const auto sequence = static_cast<uint32_t>(count_);
  if (parts_.empty()) parts_.emplace_back();
  // The last part ends where the pairs end.
  const uint32_t local = sequence - parts_.back().shift;
  Item item;
  item.head = BigEndianWord(key.data(), key.size());
  item.next = key.size() > 8 ? BigEndianWord(key.data() + 8, key.size() - 8) : 0;
  item.order = duplicates_ ? UINT32_MAX - local : local;
  item.record = record;
  parts_.back().items.push_back(item);
  ++count_;
  if (key.size() > 16) {
    long_sequence_.push_back(sequence);
    long_offset_.push_back(static_cast<uint32_t>(tails_.size()));
    tails_.append(key.substr(16));
    tails_.push_back('\0');
  }
  return true;
}

void IndexBuilder::Append(IndexBuilder&& later) {
  const auto shift = static_cast<uint32_t>(count_);
  const auto tail_shift = static_cast<uint32_t>(tails_.size());
  for (Part& part : later.parts_) {
    if (part.items.empty()) continue;
    part.shift += shift;
    parts_.push_back(std::move(part));
  }
  for (size_t i = 0; i < later.long_sequence_.size(); ++i) {
    long_sequence_.push_back(later.long_sequence_[i] + shift);
    long_offset_.push_back(later.long_offset_[i] + tail_shift);
  }
  tails_ += later.tails_;
  count_ += later.count_;
  later = IndexBuilder(later.duplicates_);
}

// An item of a part with its order in the whole.
IndexBuilder::Item IndexBuilder::Shifted(Item item, uint32_t shift) const {
  item.order = duplicates_ ? item.order - shift : item.order + shift;
  return item;
}

uint32_t IndexBuilder::SequenceOf(const Item& item) const {
  return duplicates_ ? UINT32_MAX - item.order : item.order;
}

// The key's bytes past sixteen; empty for a key of sixteen bytes or fewer.
const char* IndexBuilder::Tail(const Item& item) const {
  if ((item.next & 0xff) == 0) return "";
  auto at = std::lower_bound(long_sequence_.begin(), long_sequence_.end(), SequenceOf(item));
  if (at == long_sequence_.end() || *at != SequenceOf(item)) return "";
  return tails_.data() + long_offset_[at - long_sequence_.begin()];
}

bool IndexBuilder::Less(const Item& a, const Item& b) const {
  if (a.head != b.head) return a.head < b.head;
  if (a.next != b.next) return a.next < b.next;
  // Equal first sixteen bytes with the sixteenth not 0: both are that long.
  if ((a.next & 0xff) != 0) {
    int c = std::strcmp(Tail(a), Tail(b));
    if (c != 0) return c < 0;
  }
  return a.order < b.order;
}

bool IndexBuilder::SameKey(const Item& a, const Item& b) const {
  return a.head == b.head && a.next == b.next &&
         ((a.next & 0xff) == 0 || std::strcmp(Tail(a), Tail(b)) == 0);
}

int IndexBuilder::KeyLength(const Item& item) const {
  if ((item.next & 0xff) != 0) return 16 + static_cast<int>(std::strlen(Tail(item)));
  if (item.next != 0) return 16 - __builtin_ctzll(item.next) / 8;
  return 8 - __builtin_ctzll(item.head) / 8;
}

// Writes the key and its 0 byte to `out` (room for 100 + 16 bytes).
int IndexBuilder::CopyKey(const Item& item, char* out) const {
  PutBigEndianWord(out, item.head);
  PutBigEndianWord(out + 8, item.next);
  const int length = KeyLength(item);
  if (length > 16) std::memcpy(out + 16, Tail(item), static_cast<size_t>(length - 16));
  out[length] = '\0';
  return length;
}

// A bucket pass on the first two key bytes (each thread counts and places its
// share of the pairs), then the buckets sorted on their own, largest first.
void IndexBuilder::Sort(int threads) {
  const size_t n = count_;
  placed_.reset(static_cast<Item*>(LargeAlloc(n * sizeof(Item))));
  Item* placed = placed_.get();
  sorted_ = placed;
  sorted_count_ = n;
  auto less = [this](const Item& a, const Item& b) { return Less(a, b); };
  if (threads < 2 || n < kParallelFrom) {
    size_t at = 0;
    for (const Part& part : parts_) {
      for (const Item& item : part.items) placed[at++] = Shifted(item, part.shift);
    }
    parts_ = {};
    std::sort(placed, placed + n, less);
    return;
  }
  // Each thread takes an equal share of the pairs, wherever the parts end.
  std::vector<size_t> part_start(parts_.size() + 1);
  for (size_t p = 0; p < parts_.size(); ++p) {
    part_start[p + 1] = part_start[p] + parts_[p].items.size();
  }
  auto for_share = [&](int k, auto visit) {
    const size_t lo = n * static_cast<size_t>(k) / threads;
    const size_t hi = n * static_cast<size_t>(k + 1) / threads;
    size_t p = static_cast<size_t>(std::upper_bound(part_start.begin(), part_start.end(), lo) -
                                   part_start.begin()) -
               1;
    for (; p < parts_.size() && part_start[p] < hi; ++p) {
      const std::vector<Item>& items = parts_[p].items;
      const size_t end = std::min(hi, part_start[p + 1]) - part_start[p];
      for (size_t i = std::max(lo, part_start[p]) - part_start[p]; i < end; ++i) {
        visit(items[i], parts_[p].shift);
      }
    }
  };
  auto bucket = [](const Item& item) { return item.head >> (64 - kBucketBits); };
  std::vector<std::vector<size_t>> at(threads, std::vector<size_t>(kBuckets));
  platform::InParallel(threads, threads, [&](int k) {
    for_share(k, [&](const Item& item, uint32_t) { ++at[k][bucket(item)]; });
  });
  std::vector<size_t> bucket_begin(kBuckets + 1);
  size_t total = 0;
  for (size_t b = 0; b < kBuckets; ++b) {
    bucket_begin[b] = total;
    for (int k = 0; k < threads; ++k) {
      size_t c = at[k][b];
      at[k][b] = total;
      total += c;
    }
  }
  bucket_begin[kBuckets] = total;
  platform::InParallel(threads, threads, [&](int k) {
    for_share(k, [&](const Item& item, uint32_t shift) {
      placed[at[k][bucket(item)]++] = Shifted(item, shift);
    });
  });
  parts_ = {};
  std::vector<uint32_t> by_size;
  for (size_t b = 0; b < kBuckets; ++b) {
    if (bucket_begin[b + 1] - bucket_begin[b] > 1) by_size.push_back(static_cast<uint32_t>(b));
  }
  auto size_of = [&](uint32_t b) { return bucket_begin[b + 1] - bucket_begin[b]; };
  std::sort(by_size.begin(), by_size.end(),
            [&](uint32_t x, uint32_t y) { return size_of(x) > size_of(y); });
  platform::InParallel(by_size.size(), static_cast<unsigned>(threads), [&](size_t i) {
    std::sort(&placed[bucket_begin[by_size[i]]], &placed[bucket_begin[by_size[i] + 1]], less);
  });
}

// Duplicates off: of equal keys the first added stays (sorted first).
void IndexBuilder::DropLaterEquals() {
  if (sorted_count_ == 0) return;
  size_t kept = 1;
  for (size_t i = 1; i < sorted_count_; ++i) {
    if (!SameKey(sorted_[kept - 1], sorted_[i])) sorted_[kept++] = sorted_[i];
  }
  sorted_count_ = kept;
}

std::vector<IndexBuilder::Level> IndexBuilder::Levels(const std::vector<uint8_t>& lengths) const {
  std::vector<Level> levels(1);
  levels[0].leaves = true;
  levels[0].count = sorted_count_;
  for (;;) {
    Level& level = levels.back();
    auto length = [&](size_t i) -> int { return lengths[level.At(i)]; };
    // Densely, node after node.
    size_t i = 0;
    int last_used = 0;
    for (;;) {
      level.begin.push_back(i);
      last_used = 0;
      while (i < level.count && last_used + length(i) <= kAreaCapacity) last_used += length(i++);
      if (i >= level.count) break;
      ++i;  // the separator
    }
    const size_t nodes = level.begin.size();
    if (nodes > 1 && last_used < kMinFill) {
      // The last two or three nodes share their entries: the fullest
      // smallest node of all the ways to cut them.
      const size_t shared = std::min<size_t>(nodes, 3);
      const size_t from = level.begin[nodes - shared];
      std::vector<int> sum(level.count - from + 1);
      for (size_t j = from; j < level.count; ++j) sum[j - from + 1] = sum[j - from] + length(j);
      auto bytes = [&](size_t a, size_t b) { return sum[b - from] - sum[a - from]; };
      auto fits = [&](size_t a, size_t b) { return b > a && bytes(a, b) <= kAreaCapacity; };
      // The best cut of [a, count) in two: the separator's place and the
      // smaller node's bytes (-1: no cut).
      auto best_two = [&](size_t a) {
        std::pair<size_t, int> best{0, -1};
        for (size_t s = a + 1; s + 1 < level.count; ++s) {
          if (!fits(a, s)) break;
          if (!fits(s + 1, level.count)) continue;
          int smaller = std::min(bytes(a, s), bytes(s + 1, level.count));
          if (smaller > best.second) best = {s, smaller};
        }
        return best;
      };
      std::vector<size_t> cut;
      if (shared == 2) {
        auto [s, smaller] = best_two(from);
        if (smaller >= 0) cut = {s + 1};
      } else {
        int best = -1;
        for (size_t s = from + 1; s + 3 < level.count && fits(from, s); ++s) {
          auto [s2, smaller] = best_two(s + 1);
          if (smaller < 0) continue;
          smaller = std::min(smaller, bytes(from, s));
          if (smaller > best) {
            best = smaller;
            cut = {s + 1, s2 + 1};
          }
        }
      }
      // There is always a cut (the dense one, or it with the separator moved
      // one entry left when the last node was left empty).
      if (!cut.empty()) {
        level.begin.resize(nodes - shared + 1);
        level.begin.insert(level.begin.end(), cut.begin(), cut.end());
      }
    }
    if (level.begin.size() == 1) break;
    Level up;
    for (size_t j = 1; j < level.begin.size(); ++j)
      up.entries.push_back(level.At(level.begin[j] - 1));
    up.count = up.entries.size();
    levels.push_back(std::move(up));
  }
  return levels;
}

// The node image of node `node` of `level`, all 1024 bytes.
void IndexBuilder::FillNode(const std::vector<Level>& levels,
                            const std::vector<int64_t>& first_block, size_t level, size_t node,
                            uint8_t* image) const {
  const Level& here = levels[level];
  auto position = [&](size_t lower_node) {
    return static_cast<int32_t>(kHeaderSize + (first_block[level - 1] + lower_node) * kNodeSize);
  };
  const bool root = level + 1 == levels.size();
  PutLong(image,
          root ? 0 : static_cast<int32_t>(kHeaderSize + (first_block[level] + node) * kNodeSize));
  const size_t a = here.begin[node];
  const size_t b = here.End(node);
  SetNodeLeftmost(image, here.leaves ? kNoBlock : position(a));
  uint8_t* area = NodeArea(image);
  int used = 0;
  char key[kMaxKeyLength + 1 + 16];
  for (size_t i = a; i < b; ++i) {
    const Item& item = sorted_[here.At(i)];
    const int length = CopyKey(item, key);
    PutLong(area + used, here.leaves ? kNoBlock : position(i + 1));
    PutLong(area + used + 4, item.record);
    std::memcpy(area + used + 8, key, static_cast<size_t>(length) + 1);
    used += length + kEntryFixed;
  }
  SetNodeUsed(image, used);
  std::memset(area + used, 0, static_cast<size_t>(kAreaCapacity - used));
}

bool IndexBuilder::WriteFile(const std::string& path, std::string* error, bool sync, int threads) {
  threads = std::max(1, threads);
  Sort(threads);
  if (!duplicates_) DropLaterEquals();
  std::vector<uint8_t> lengths(sorted_count_);
  const int measurers = sorted_count_ < kParallelFrom ? 1 : threads;
  platform::InParallel(measurers, measurers, [&](int k) {
    for (size_t i = sorted_count_ * k / measurers; i < sorted_count_ * (k + 1) / measurers; ++i) {
      lengths[i] = static_cast<uint8_t>(KeyLength(sorted_[i]) + kEntryFixed);
    }
  });
  const std::vector<Level> levels = Levels(lengths);
  if (levels.size() > static_cast<size_t>(kMaxHeight)) {
    *error = "the index would need more than " + std::to_string(kMaxHeight) + " levels";
    return false;
  }
  // Blocks in file order: the leaves, then each level up; the root is the
  // header's.
  std::vector<int64_t> first_block(levels.size() + 1);
  for (size_t l = 0; l < levels.size(); ++l) {
    first_block[l + 1] = first_block[l] + (l + 1 < levels.size() ? levels[l].begin.size() : 0);
  }
  const int64_t blocks = first_block[levels.size()];
  const size_t file_size = kHeaderSize + static_cast<size_t>(blocks) * kNodeSize;
  if (file_size > static_cast<size_t>(INT32_MAX)) {
    *error = "the index would be larger than its positions can address";
    return false;
  }
  platform::WorkFile file(path);
  uint8_t header[kHeaderSize];
  FillNode(levels, first_block, levels.size() - 1, 0, header);
  PutLong(header + kFreeHeadOffset, kNoBlock);
  PutShort(header + kHeightOffset, static_cast<int16_t>(levels.size()));
  file.Append(header, sizeof header);
  // The blocks in pieces, each filled on the threads into one buffer and
  // written, so that the file's image is never all in memory.
  constexpr int64_t kPieceBlocks = kWritePiece / kNodeSize;
  std::unique_ptr<uint8_t, Free> piece(static_cast<uint8_t*>(
      LargeAlloc(static_cast<size_t>(std::min(blocks, kPieceBlocks)) * kNodeSize)));
  for (int64_t from = 0; file.ok() && from < blocks; from += kPieceBlocks) {
    const int64_t count = std::min(kPieceBlocks, blocks - from);
    const int fillers = count < 1024 ? 1 : threads;
    platform::InParallel(fillers, fillers, [&](int k) {
      size_t level = 0;
      for (int64_t b = from + count * k / fillers; b < from + count * (k + 1) / fillers; ++b) {
        while (b >= first_block[level + 1]) ++level;
        FillNode(levels, first_block, level, static_cast<size_t>(b - first_block[level]),
                 piece.get() + (b - from) * kNodeSize);
      }
    });
    file.Append(piece.get(), static_cast<size_t>(count) * kNodeSize);
  }
  if (!file.Finish(sync)) {
    *error = std::strerror(file.error().error);
    return false;
  }
  return true;
}

}  // namespace kesto::index
