/*
 * Nodes are looked up by file and by the position in their own first four bytes, so stamping
 * kNoBlock there empties a buffer. Fetch and Take both get their space from Next, which may first
 * write out a modified node of another file. Changes reach the file only there or in FlushFile;
 * the Drop methods discard them, so flush first if they are to last.
 */
#include "index/buffer_pool.h"

#include "index/block_io.h"

namespace kesto::index {

BufferPool& BufferPool::Get() {
  static BufferPool pool;
  return pool;
}

BufferPool::BufferPool() { DropAll(); }

int BufferPool::Lookup(int fd, int32_t pos) {
  for (int b = 0; b < kBuffers; ++b) {
    if (buffers_[b].fd == fd && NodeOwnPosition(buffers_[b].image) == pos) {
      most_recent_ = b;
      return b;
    }
  }
  return -1;
}

int BufferPool::Fetch(int fd, int32_t pos, Source* source) {
  int b = Lookup(fd, pos);
  if (b >= 0) {
    *source = Source::kPool;
    return b;
  }
  b = Next();
  Buffer& buf = buffers_[b];
  buf.fd = fd;
  buf.modified = false;
  PutLong(buf.image, kNoBlock);  // empty until the read succeeded
  bool checked = ReadBlock(fd, pos, buf.image, kNodeSize);
  most_recent_ = b;
  *source = checked ? Source::kChecked : Source::kUnchecked;
  return b;
}

int BufferPool::Take(int fd, int32_t pos) {
  // A block handed out anew is in no buffer; in a damaged file it might be,
  // and two buffers must never claim one block.
  for (int i = 0; i < kBuffers; ++i) {
    if (buffers_[i].fd == fd && NodeOwnPosition(buffers_[i].image) == pos) Drop(i);
  }
  int b = Next();
  Buffer& buf = buffers_[b];
  buf.fd = fd;
  buf.modified = false;
  PutLong(buf.image, pos);
  most_recent_ = b;
  return b;
}

int BufferPool::Next() {
  // Of eight buffers, 7 is followed by 0, which is also the first one used.
  int b = (most_recent_ + 1) % kBuffers;
  Buffer& buf = buffers_[b];
  if (buf.modified) {
    // Cleared before the write, so a block whose write fails is not still pending for a later
    // flush.
    buf.modified = false;
    WriteBlock(buf.fd, NodeOwnPosition(buf.image), buf.image, kNodeSize);
  }
  buf.fd = -1;
  PutLong(buf.image, kNoBlock);
  return b;
}

void BufferPool::Drop(int b) {
  buffers_[b].modified = false;
  buffers_[b].fd = -1;
  PutLong(buffers_[b].image, kNoBlock);
}

void BufferPool::FlushFile(int fd) {
  for (Buffer& buf : buffers_) {
    if (buf.fd == fd && buf.modified) {
      buf.modified = false;
      WriteBlock(fd, NodeOwnPosition(buf.image), buf.image, kNodeSize);
    }
  }
}

void BufferPool::DropFile(int fd) {
  for (int b = 0; b < kBuffers; ++b) {
    if (buffers_[b].fd == fd) Drop(b);
  }
}

void BufferPool::DropAll() {
  for (int b = 0; b < kBuffers; ++b) Drop(b);
}

}  // namespace kesto::index
