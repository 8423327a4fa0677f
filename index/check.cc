/*
 * Checks an index image in two passes over the same bytes. The first descends from the root in key
 * order, marking each block it enters and counting nodes and entries; the second follows the free
 * list and holds it against those marks, so it only makes sense after a complete first pass. The
 * first fault ends the check, and the counts then cover just what was visited before it. A file on
 * disk is read into memory whole and then takes the same route.
 */
#include "index/check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "index/index_format.h"

namespace kesto::index {
namespace {

class Checker {
 public:
  Checker(const uint8_t* data, size_t size, CheckResult* result)
      : data_(data), size_(static_cast<int64_t>(size)), result_(result) {}

  void Run() {
    if (size_ < kHeaderSize) {
      Fault("file of " + std::to_string(size_) + " bytes is shorter than its 1030-byte header");
      return;
    }
    // Past the header only whole blocks may follow: 3078 bytes leave 2048, so k = 2, while 3000
    // leave 1970 and fail.
    if ((size_ - kHeaderSize) % kNodeSize != 0) {
      Fault("file size " + std::to_string(size_) + " is not 1030 + 1024 * k");
      return;
    }
    int height = GetShort(data_ + kHeightOffset);
    result_->height = height;
    if (height < 1 || height > kMaxHeight) {
      Fault("height " + std::to_string(height) + " outside 1 to 8");
      return;
    }
    height_ = height;
    int64_t blocks = (size_ - kHeaderSize) / kNodeSize;
    seen_.assign(blocks, 0);
    // A walk cut short leaves marks missing, and the free list could not be judged against them.
    if (!Walk(0, 0)) return;
    WalkFreeList();
    if (result_->ok) {
      // The root lives in the header, not in a block, hence the - 1: 5 blocks, 3 nodes and 1 free
      // block leave 5 - 2 - 1 = 2 unused.
      result_->unused_blocks = blocks - (result_->nodes - 1) - result_->free_blocks;
    }
  }

 private:
  // Returns false in every case, so that Walk can report and unwind in one statement.
  bool Fault(const std::string& text) {
    if (result_->ok) {
      result_->ok = false;
      result_->fault = text;
    }
    return false;
  }

  static std::string At(int64_t pos) { return " at " + std::to_string(pos); }

  // Visits the subtree of the node at `pos` on `level` in key order.
  bool Walk(int64_t pos, int level) {
    const uint8_t* node = data_ + pos;
    // The root stands at position 0, off the block grid, so these tests start one level down.
    if (level > 0) {
      if (!ValidBlockPosition(pos, size_)) {
        return Fault("child position " + std::to_string(pos) + " is not a block of the file");
      }
      char& seen = seen_[(pos - kHeaderSize) / kNodeSize];
      if (seen) return Fault("block" + At(pos) + " is reached twice");
      // Set before descending, so a child that points back to an ancestor is caught instead of
      // being walked again.
      seen = 1;
      if (NodeOwnPosition(node) != pos) {
        return Fault("node" + At(pos) + " names its position as " +
                     std::to_string(NodeOwnPosition(node)));
      }
    }
    std::string why;
    // Must pass before the entry loop below, which steps by the lengths stored in the node itself.
    if (!NodeWellFormed(node, level == height_ - 1, &why)) {
      return Fault("node" + At(pos) + " (level " + std::to_string(level) + "): " + why);
    }
    ++result_->nodes;
    int32_t leftmost = NodeLeftmost(node);
    if (leftmost != kNoBlock && !Walk(leftmost, level + 1)) return false;
    int used = NodeUsed(node);
    for (int off = 0; off < used; off += EntryLength(node, off)) {
      const char* key = EntryKey(node, off);
      // Equal keys pass, as duplicates are legal. The last key is kept across calls, so order is
      // also tested from one node to the next.
      if (have_last_ && std::strcmp(last_key_.c_str(), key) > 0) {
        return Fault("key \"" + std::string(key) + "\" of node" + At(pos) + " comes after \"" +
                     last_key_ + "\"");
      }
      have_last_ = true;
      last_key_ = key;
      ++result_->entries;
      int32_t child = EntryChild(node, off);
      if (child != kNoBlock && !Walk(child, level + 1)) return false;
    }
    return true;
  }

  void WalkFreeList() {
    std::vector<char> on_list(seen_.size(), 0);
    int64_t pos = GetLong(data_ + kFreeHeadOffset);
    while (pos != kNoBlock) {
      if (!ValidBlockPosition(pos, size_)) {
        Fault("free list position " + std::to_string(pos) + " is not a block of the file");
        return;
      }
      int64_t k = (pos - kHeaderSize) / kNodeSize;
      if (seen_[k]) {
        Fault("free block" + At(pos) + " is also in the tree");
        return;
      }
      // Kept apart from the tree's marks to tell a cycle from an overlap; it also bounds the loop
      // to one turn per block.
      if (on_list[k]) {
        Fault("free list runs in a cycle" + At(pos));
        return;
      }
      on_list[k] = 1;
      if (GetLong(data_ + pos + 6) != kFreeMark) {
        Fault("free block" + At(pos) + " is not marked -2");
        return;
      }
      ++result_->free_blocks;
      pos = GetLong(data_ + pos);
    }
  }

  const uint8_t* data_;
  int64_t size_;
  CheckResult* result_;
  int height_ = 1;
  std::vector<char> seen_;
  bool have_last_ = false;
  std::string last_key_;
};

}  // namespace

CheckResult CheckIndexImage(const uint8_t* data, size_t size) {
  CheckResult result;
  Checker(data, size, &result).Run();
  return result;
}

CheckResult CheckIndexFile(const std::string& path) {
  CheckResult result;
  auto fail = [&](const std::string& why) {
    result.ok = false;
    result.fault = why;
    return result;
  };
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot read " + path);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    close(fd);
    return fail("cannot read " + path + ": " + std::strerror(error));
  }
  // A directory opens like a file but has no bytes to read, and a device may
  // have no end: only a regular file is an index.
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return fail(S_ISDIR(st.st_mode) ? "a directory, not an index file"
                                    : "not a regular file, not an index file");
  }
  std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
  size_t have = 0;
  while (have < data.size()) {
    ssize_t n = read(fd, data.data() + have, data.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(fd);
      return fail("cannot read " + path + ": " + std::strerror(error));
    }
    if (n == 0) break;  // shrunk while being read: check what is there
    have += static_cast<size_t>(n);
  }
  close(fd);
  // If 3078 bytes were expected but 2500 arrived, the check sees 2500 and faults the size.
  data.resize(have);
  return CheckIndexImage(data.data(), data.size());
}

}  // namespace kesto::index
