// libFuzzer target: arbitrary bytes as an index file, opened and walked.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "index/fuzz/open_and_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    char dir[] = "/tmp/kesto-idx-fuzz-XXXXXX";
    if (mkdtemp(dir) == nullptr) abort();
    return std::string(dir) + "/FUZZ.IDX";
  }();
  kesto::index::fuzz::OpenAndWalk(data, size, file);
  return 0;
}
