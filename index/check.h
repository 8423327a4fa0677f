#ifndef KESTO_INDEX_CHECK_H_
#define KESTO_INDEX_CHECK_H_

// The integrity check of an index file, shared by the tests and `idxtool
// check`: walks the whole file and verifies every rule of index_format.h.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kesto::index {

struct CheckResult {
  bool ok = true;
  std::string fault;       // the first fault found, when not ok
  int height = 0;
  long nodes = 0;          // nodes of the tree, the root included
  long entries = 0;
  long free_blocks = 0;
  long unused_blocks = 0;  // blocks neither in the tree nor on the free list
};

// Checks the file image `data` of `size` bytes. Checks: the size is 1030 +
// 1024 * k; height 1 to 8; every position on the block grid inside the file;
// no block reached twice; own positions; used within 1014; entries packed up
// to used with keys of 1 to 99 bytes; leaves exactly at the bottom level, with
// no children, inner nodes with all of them; keys in order inside and across
// nodes; the free list marked, without cycles and disjoint from the tree.
CheckResult CheckIndexImage(const uint8_t* data, size_t size);

// Reads the file at `path` and checks it; an unreadable file is a fault.
CheckResult CheckIndexFile(const std::string& path);

}  // namespace kesto::index

#endif  // KESTO_INDEX_CHECK_H_
