// Replays the fuzz corpus through the fuzz target's body in the ordinary
// (and the sanitizer) build.

#include <filesystem>
#include <string>

#include "index/fuzz/open_and_walk.h"
#include "index/tests/index_test_util.h"

namespace kesto::index::testing {
namespace {

class FuzzCorpusTest : public IndexTest {};

TEST_F(FuzzCorpusTest, EveryCorpusFileGoesThrough) {
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(KESTO_INDEX_CORPUS_DIR) + "/index_open_fuzzer")) {
    SCOPED_TRACE(entry.path().string());
    std::string bytes = ReadBytes(entry.path().string());
    fuzz::OpenAndWalk(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "F.IDX");
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kesto::index::testing
