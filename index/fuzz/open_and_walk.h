#ifndef KESTO_INDEX_FUZZ_OPEN_AND_WALK_H_
#define KESTO_INDEX_FUZZ_OPEN_AND_WALK_H_

// The body of the index fuzz target, shared with the test that replays its
// corpus: any bytes written as an index file are checked, opened, walked both
// ways, searched and changed. Whatever the bytes, nothing may crash; when the
// integrity check passes, the engine must not report a fault, must walk as
// many entries as the check counted, and must leave a file that still passes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "index/check.h"
#include "index/idx.h"
#include "index/idx_fatal.h"

namespace kesto::index::fuzz {

struct Fatal {
  int code;
};

inline void ThrowFatal(int code, long) { throw Fatal{code}; }

inline void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "index fuzz: %s\n", what);
    std::abort();
  }
}

inline void OpenAndWalk(const uint8_t* data, size_t size, const std::string& file) {
  SetIdxFatalHandler(ThrowFatal);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CheckResult before = CheckIndexImage(data, size);
  const bool duplicates = size > 0 && (data[size - 1] & 1);
  // Keys to look for and to add, taken from the input itself.
  std::string key_a(reinterpret_cast<const char*>(data), size < 12 ? size : 12);
  key_a = key_a.c_str();
  if (key_a.empty()) key_a = "K";
  const char* keys[] = {key_a.c_str(), "A", "W1AW", "zzzz", "!HANS", "#BERLIN"};
  try {
    IdxOpen(file.c_str(), duplicates, 0);
    const long limit = 100000;
    long forward = 0;
    for (int32_t r = IdxFirst(0); forward < limit; r = IdxNext(0)) {
      if (r == -1 && forward >= before.entries) break;
      ++forward;
    }
    long backward = 0;
    for (int32_t r = IdxLast(0); backward < limit; r = IdxPrev(0)) {
      if (r == -1 && backward >= before.entries) break;
      ++backward;
    }
    for (const char* k : keys) {
      IdxFind(k, 0);
      IdxSeek(k, 7, 0);
      IdxNext(0);
      IdxPrev(0);
    }
    if (before.ok) {
      Require(forward == before.entries, "forward walk disagrees with the check");
      Require(backward == before.entries, "backward walk disagrees with the check");
    }
    for (int i = 0; i < 40; ++i) {
      std::string k = std::string(keys[i % 6]) + static_cast<char>('A' + i % 7);
      IdxAdd(k.c_str(), i, 0);
    }
    for (int i = 0; i < 40; i += 2) {
      std::string k = std::string(keys[i % 6]) + static_cast<char>('A' + i % 7);
      IdxDelete(k.c_str(), i, 0);
    }
    IdxDelete(keys[0], 0, 0);
    IdxClose(0);
  } catch (const Fatal&) {
    IdxAbandonAll();
    Require(!before.ok, "a file that passes the check got a fault report");
    return;
  }
  if (before.ok) {
    CheckResult after = CheckIndexFile(file);
    if (!after.ok) std::fprintf(stderr, "index fuzz: after changes: %s\n", after.fault.c_str());
    Require(after.ok, "the engine damaged a sound file");
  }
}

}  // namespace kesto::index::fuzz

#endif  // KESTO_INDEX_FUZZ_OPEN_AND_WALK_H_
