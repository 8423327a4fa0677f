#ifndef KESTO_INDEX_BUFFER_POOL_H_
#define KESTO_INDEX_BUFFER_POOL_H_

// The eight node buffers shared by all slots. A buffer holds one 1024-byte node
// image whose first four bytes give the node's position (-1: empty), the file
// it belongs to and a modified flag. Replacement is cyclic: a miss takes the
// buffer after the one found or loaded most recently, writing it out first
// when it is modified.
//
// A buffer obtained from the pool stays valid until the second following call
// that may load: the most recent buffer is never the one taken next.

#include <cstdint>

#include "index/index_format.h"

namespace kesto::index {

class BufferPool {
 public:
  // The one pool of the process.
  static BufferPool& Get();

  // kPool: the buffer already held it; kChecked: read, a node already found
  // well formed; kUnchecked: read, its entries still to be checked.
  enum class Source { kPool, kChecked, kUnchecked };
  // The buffer holding node `pos` of file `fd`; on a miss the node is read
  // into the replacement buffer.
  int Fetch(int fd, int32_t pos, Source* source);
  // The buffer holding node `pos` of `fd`, which becomes the most recent one,
  // or -1 when none does (nothing is read).
  int Lookup(int fd, int32_t pos);
  // The replacement buffer, assigned to a new node `pos` of `fd` whose image
  // the caller fills (its first four bytes are set to `pos`).
  int Take(int fd, int32_t pos);

  uint8_t* Image(int b) { return buffers_[b].image; }
  void MarkModified(int b) { buffers_[b].modified = true; }
  void MarkClean(int b) { buffers_[b].modified = false; }
  // Forgets the buffer's content without writing it.
  void Drop(int b);
  // Writes every modified buffer of `fd` at its node's position.
  void FlushFile(int fd);
  // Drops every buffer of `fd`.
  void DropFile(int fd);
  // Drops every buffer.
  void DropAll();

 private:
  BufferPool();
  int Next();

  struct Buffer {
    bool modified = false;
    int fd = -1;
    uint8_t image[kNodeSize + kKeyWord] = {};  // room for the word reads of keys
  };
  Buffer buffers_[kBuffers];
  int most_recent_ = kBuffers - 1;
};

}  // namespace kesto::index

#endif  // KESTO_INDEX_BUFFER_POOL_H_
