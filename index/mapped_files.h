#ifndef KESTO_INDEX_MAPPED_FILES_H_
#define KESTO_INDEX_MAPPED_FILES_H_

// The read side of index files below the buffer pool. The pool's eight
// buffers are too few to keep even the upper levels of a big tree, so most
// operations read their path again; a pread per node would make the system
// call the cost of every look-up. Each open file is therefore mapped read-only
// and nodes are copied out of the mapping, which the kernel keeps coherent
// with the pwrite calls that write through: the file holds everything, the
// mapping holds nothing of its own.
//
// It also remembers which nodes have passed the check of their entries since
// the file was opened, or were written by this process, so that a node is
// checked once and not on every visit. A freed block, a partial write or a
// failed one forgets what it touches. A file's view is dropped when it is
// opened, created or closed, since descriptor numbers are reused.
//
// Reads stay within the length this process knows the file to have (its size
// when first seen, grown by its own writes); anything else is left to pread,
// which reports a short file as the read error. Another program may still cut
// the file shorter under the mapping (a backup copied over it): a copy that
// meets a page past the new end is caught by a SIGBUS guard, and the file is
// read with pread from then on, so that the missing bytes are the read error
// and never a signal. The guard costs two stores a read; a size check before
// each read would cost an fstat, a system call, each.

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "index/index_format.h"

namespace kesto::index {

// Where the entries of one node begin, so that an inner node can be searched
// by halving instead of entry by entry. A node holds at most 101 entries
// (1014 bytes of entries of at least 10 bytes).
struct NodeDirectory {
  int count = 0;
  uint16_t offsets[kAreaCapacity / (kEntryFixed + 1) + 1];

  // Fills the directory from a well-formed node image.
  void Build(const uint8_t* node);
};

// The range of the mapping being read and whether a page of it was found
// missing: set by the reads, tested by the SIGBUS handler.
namespace bus_guard {
extern volatile std::uintptr_t armed_begin;
extern volatile std::uintptr_t armed_end;
extern volatile sig_atomic_t faulted;
}  // namespace bus_guard

class MappedFiles {
 public:
  static MappedFiles& Get();
  ~MappedFiles();

  // Copies bytes [pos, pos + size) of `fd` into `data` from the mapping;
  // false when they cannot be served so (the caller reads them itself).
  // *sound says whether the node at `pos` is known to be well formed.
  bool Read(int fd, int64_t pos, uint8_t* data, int size, bool* sound);
  // The node at `pos` of `fd` where it stands in the mapping, when it is known
  // to be well formed; nullptr otherwise. The node's bytes (and the few after
  // it that key reads may touch) are then under the bus-error guard until
  // Disarm or the next read.
  const uint8_t* Peek(int fd, int64_t pos) {
    // Inline for the common case: the file read last, mapped far enough.
    if (recent_ < views_.size()) {
      const View& view = views_[recent_];
      uint64_t from_first = static_cast<uint64_t>(pos - kHeaderSize);
      if (view.fd == fd && view.base != nullptr && pos >= kHeaderSize &&
          pos + kNodeSize <= view.length && pos + kNodeSize <= view.mapped &&
          (from_first & (kNodeSize - 1)) == 0) {
        size_t block = static_cast<size_t>(from_first / kNodeSize);
        if (block < view.sound.size() && view.sound[block]) return Arm(fd, view.base + pos);
        return nullptr;
      }
    }
    return PeekSlow(fd, pos);
  }
  // True, once, when a page under the guard had gone from the file; the file
  // is read with pread from then on.
  bool Faulted();
  void Disarm();
  // The directory of the node at `pos` as last read in place, made from
  // `node` (its bytes in the mapping) when there is none. A write or a drop
  // of the node forgets it.
  const NodeDirectory& DirectoryOf(int fd, int64_t pos, const uint8_t* node);
  // Records a write that went through: the file's length grows to cover it,
  // and a whole node at a node position is known sound.
  void Written(int fd, int64_t pos, int size);
  // Records that the node at `pos` was read and found well formed.
  void Loaded(int fd, int64_t pos);
  // Forgets that the nodes bytes [pos, pos + size) touch are sound.
  void Drop(int fd, int64_t pos, int size);
  // Unmaps the file and forgets all about it.
  void DropFile(int fd);
  // The file of `fd` was just emptied: every view of the same file, under any
  // descriptor, is dropped, so that none reads pages that are gone.
  void Truncated(int fd);

 private:
  struct View {
    int fd = -1;
    uint64_t device = 0, inode = 0;
    uint8_t* base = nullptr;  // nullptr: not mapped (or mapping failed)
    int64_t mapped = 0;
    int64_t length = 0;       // bytes known to be in the file
    bool unmappable = false;  // mmap refused once: leave it to pread
    std::vector<bool> sound;  // by block number
    // Directories are kept for inner nodes only, a few per hundred blocks.
    std::unordered_map<size_t, uint32_t> directory_of;  // block to index
    std::vector<NodeDirectory> directories;
    std::vector<uint32_t> free_directories;  // indexes of forgotten ones
  };

  MappedFiles() = default;
  const uint8_t* PeekSlow(int fd, int64_t pos);
  // Arms the bus-error guard over the node at `at` (and the few bytes after
  // it that key reads may touch) and hands it out.
  const uint8_t* Arm(int fd, const uint8_t* at) {
    armed_fd_ = fd;
    // Node ends never fall on a page boundary (1030 + 1024 * k), so the word
    // reads past the end stay on the page of the node's last byte.
    bus_guard::armed_begin = reinterpret_cast<std::uintptr_t>(at);
    bus_guard::armed_end = reinterpret_cast<std::uintptr_t>(at) + kNodeSize + kKeyWord;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return at;
  }
  View& ViewOf(int fd);
  bool Cover(View& view, int64_t end);
  static void Unmap(View& view);
  static void SetSound(View& view, int64_t pos, bool sound);
  static void ForgetDirectory(View& view, int64_t pos);
  static void ForgetAll(View& view);
  static bool IsSound(const View& view, int64_t pos);

  std::vector<View> views_;  // one per open index file: a handful
  size_t recent_ = 0;        // the view found last
  int armed_fd_ = -1;        // the file of the node last handed out by Peek
};

}  // namespace kesto::index

#endif  // KESTO_INDEX_MAPPED_FILES_H_
