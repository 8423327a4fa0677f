/*
 * Node images sit in a two-way table, found by hashing descriptor and position. Loaded and Written
 * bring whole nodes in through Store, Read copies them out, and Drop and DropFile invalidate lines
 * by setting their fd to -1. Nothing here compares an image with the file, so callers have to
 * report a change for the table to stay true.
 */
#include "index/block_cache.h"

#include <cstring>

#include "index/index_format.h"

namespace kesto::index {

BlockCache& BlockCache::Get() {
  static BlockCache cache;
  return cache;
}

BlockCache::BlockCache()
    : sets_(new Set[kSets]), images_(new std::unique_ptr<uint8_t[]>[kSets * 2]) {}

bool BlockCache::IsNodePosition(int64_t pos) {
  return pos >= kHeaderSize && (pos - kHeaderSize) % kNodeSize == 0;
}

BlockCache::Set& BlockCache::SetOf(int fd, int64_t pos) {
  // The 64-bit finaliser of MurmurHash3: every bit of block and descriptor
  // reaches the set number, so no stride of blocks piles into a few sets.
  uint64_t h =
      static_cast<uint64_t>((pos - kHeaderSize) / kNodeSize) ^ (static_cast<uint64_t>(fd) << 40);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return sets_[h % kSets];
}

bool BlockCache::Read(int fd, int64_t pos, uint8_t* data, int size) {
  if (size > kNodeSize || !IsNodePosition(pos)) return false;
  Set& set = SetOf(fd, pos);
  for (int w = 0; w < 2; ++w) {
    const Line& line = set.way[w];
    if (line.fd == fd && line.pos == pos) {
      std::memcpy(data, line.image, size);
      // A hit protects its way: the other one is replaced next.
      set.older = 1 - w;
      return true;
    }
  }
  return false;
}

void BlockCache::Store(int fd, int64_t pos, const uint8_t* data) {
  Set& set = SetOf(fd, pos);
  int w = set.older;
  // A node already cached is overwritten in its own way; a second copy in the other way could go
  // stale and still be found by Read.
  for (int i = 0; i < 2; ++i) {
    if (set.way[i].fd == fd && set.way[i].pos == pos) w = i;
  }
  Line& line = set.way[w];
  if (line.image == nullptr) {
    // Set 3, way 1 owns images_[7]. The memory stays with the line after Forget and is reused by
    // the next Store.
    std::unique_ptr<uint8_t[]>& image = images_[(&set - sets_.get()) * 2 + w];
    image.reset(new uint8_t[kNodeSize]);
    line.image = image.get();
  }
  std::memcpy(line.image, data, kNodeSize);
  line.fd = fd;
  line.pos = pos;
  set.older = 1 - w;
}

void BlockCache::Forget(int fd, int64_t pos) {
  if (!IsNodePosition(pos)) return;
  Set& set = SetOf(fd, pos);
  for (Line& line : set.way) {
    if (line.fd == fd && line.pos == pos) line.fd = -1;
  }
}

void BlockCache::Loaded(int fd, int64_t pos, const uint8_t* data, int size) {
  if (size == kNodeSize && IsNodePosition(pos)) Store(fd, pos, data);
}

void BlockCache::Written(int fd, int64_t pos, const uint8_t* data, int size) {
  if (size == kNodeSize && IsNodePosition(pos)) {
    Store(fd, pos, data);
  } else {
    Drop(fd, pos, size);
  }
}

void BlockCache::Drop(int fd, int64_t pos, int size) {
  // Rounds down to the start of the node holding `pos`. With a 1030-byte header and 1024-byte
  // nodes, 10 bytes at 2100 give 2054, and the loop stops before 3078.
  int64_t first =
      pos < kHeaderSize ? kHeaderSize : kHeaderSize + (pos - kHeaderSize) / kNodeSize * kNodeSize;
  for (int64_t p = first; p < pos + size; p += kNodeSize) Forget(fd, p);
}

void BlockCache::DropFile(int fd) {
  for (int s = 0; s < kSets; ++s) {
    for (Line& line : sets_[s].way) {
      if (line.fd == fd) line.fd = -1;
    }
  }
}

}  // namespace kesto::index
