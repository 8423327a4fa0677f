#include "klaven/run_merger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "klaven/options.h"
#include "klaven/tests/klaven_run.h"

namespace kesto::klaven {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Writes the runs one after another into an intermediate file, merges them
// (with `in_memory`, when given, as one more run still in memory: records
// with their line ends as read) and returns the output.
std::string Merge(const std::vector<std::vector<std::string>>& runs,
                  const std::vector<KeyField>& fields, size_t share,
                  const std::vector<std::string>* in_memory = nullptr) {
  TempDir dir;
  std::string data;
  std::vector<RunInfo> info;
  for (const auto& run : runs) {
    RunInfo r{data.size(), 0, run.size()};
    for (const std::string& rec : run) data += rec;
    r.end = data.size();
    info.push_back(r);
  }
  WriteFile(dir / "SORT.$$$", data);
  int in = open((dir / "SORT.$$$").c_str(), O_RDONLY);
  int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  KeyComparer keys(fields);
  // The run in memory as a batch leaves it: each view is the text and an LF
  // (a CR LF's CR turned into it), the items in order.
  std::string block;
  std::vector<SortItem> items;
  if (in_memory != nullptr) {
    for (const std::string& rec : *in_memory) {
      const bool crlf = rec.size() >= 2 && rec[rec.size() - 2] == '\r';
      const size_t len = rec.size() - (crlf ? 1 : 0);
      items.push_back(SortItem{0, static_cast<uint32_t>(block.size()),
                               static_cast<uint32_t>(len) | (crlf ? kCrLfBit : 0)});
      block += rec.substr(0, len - 1) + "\n";
    }
    block.append(kCopySlack, '\0');
  }
  const MemoryRun last{reinterpret_cast<const uint8_t*>(block.data()), items.data(), items.size()};
  // The buffers of the file runs come from the caller when a run is in memory.
  std::vector<uint8_t> buffers(info.size() * share + kCopySlack);
  uint64_t written;
  {
    ByteWriter writer(out, 64, 8, "I/O error on output file");
    written = in_memory == nullptr
                  ? MergeRuns(in, info, 258, keys, share, writer)
                  : MergeRuns(in, info, 258, keys, share, writer, buffers.data(), &last);
    writer.Flush();
  }
  close(in);
  close(out);
  size_t total = in_memory == nullptr ? 0 : in_memory->size();
  for (const auto& run : runs) total += run.size();
  EXPECT_EQ(written, total);
  return ReadFile(dir / "out");
}

TEST(MergeRunsTest, EqualRecordsComeFromTheLowerRunFirst) {
  std::vector<KeyField> first_char = {*ParseKeyField("1:1")};
  std::string out = Merge({{"a0\n", "b0\n"}, {"a1\n", "b1\r\n", "c1\n"}, {"a2\n"}, {}, {"b4\n"}},
                          first_char, 300);
  EXPECT_EQ(out, "a0\na1\na2\nb0\nb1\r\nb4\nc1\n");
  // Descending: the same tie rule.
  std::string down = Merge({{"b0\n", "a0\n"}, {"b1\n", "a1\n"}}, {*ParseKeyField("1:1:d")}, 300);
  EXPECT_EQ(down, "b0\nb1\na0\na1\n");
}

// The last run may stay in memory: it merges as the highest-numbered run,
// its line ends written back as read, also when the file runs are used up
// before it or it is empty.
TEST(MergeRunsTest, ARunInMemoryMergesAsTheLastRun) {
  std::vector<KeyField> first_char = {*ParseKeyField("1:1")};
  const std::vector<std::string> last = {"a9\r\n", "b9\n", "d9\r\n", "e9\n"};
  EXPECT_EQ(Merge({{"a0\n", "b0\r\n"}, {"a1\n", "c1\n"}}, first_char, 300, &last),
            "a0\na1\na9\r\nb0\r\nb9\nc1\nd9\r\ne9\n");
  const std::vector<std::string> none;
  EXPECT_EQ(Merge({{"b0\n"}, {"a1\n"}}, first_char, 300, &none), "a1\nb0\n");
  // Shares of one record's room: the file runs refill for nearly every record.
  std::vector<std::vector<std::string>> runs(5);
  std::vector<std::string> memory;
  std::string expected;
  for (char c = 'a'; c <= 'z'; ++c) {
    for (size_t r = 0; r < runs.size(); ++r) runs[r].push_back(std::string(1, c) + "file\n");
    memory.push_back(std::string(1, c) + "memory\r\n");
    for (size_t r = 0; r < runs.size(); ++r) expected += std::string(1, c) + "file\n";
    expected += std::string(1, c) + "memory\r\n";
  }
  EXPECT_EQ(Merge(runs, first_char, 261, &memory), expected);
}

// A used-up run carries the prefix that sorts last (all ones ascending, all
// zeros descending); real records with that very prefix must still go out,
// in the lower-run-first order.
TEST(MergeRunsTest, RecordsWithTheUsedUpPrefixStillSortRight) {
  const std::string ones(16, '\xff');
  struct Case {
    const char* what;
    const char* field;
    std::vector<std::vector<std::string>> runs;
    std::string expected;
  };
  const Case cases[] = {
      {"ascending, all-ones key after a used-up lower run",
       "1:16",
       {{"a0\n"}, {ones + "1\n"}, {"b2\n", ones + "2\n"}, {}},
       "a0\nb2\n" + ones + "1\n" + ones + "2\n"},
      {"ascending, whole line of all ones",
       "1:258",
       {{ones + "\n"}, {ones + "\n"}, {"c\n"}},
       "c\n" + ones + "\n" + ones + "\n"},
      {"descending, empty key after a used-up lower run",
       "5:16:d",
       {{"zzzzz0\n"}, {"ab1\n"}, {"yyyyy2\n", "ab2\n"}},
       "zzzzz0\nyyyyy2\nab1\nab2\n"},
      {"descending, zero bytes in the key",
       "1:16:d",
       {{"\n"}, {std::string(16, '\0') + "1\n"}, {"x\n", std::string(16, '\0') + "2\n"}},
       "x\n\n" + std::string(16, '\0') + "1\n" + std::string(16, '\0') + "2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Merge(c.runs, {*ParseKeyField(c.field)}, 300), c.expected);
  }
}

TEST(MergeRunsTest, ManyRunsWithSmallBuffersMatchAStableReference) {
  std::mt19937 rng(3);
  std::vector<KeyField> fields = {*ParseKeyField("1:2")};
  KeyComparer keys(fields);
  const size_t kRuns = 37;
  std::vector<std::vector<std::string>> runs(kRuns);
  struct Tagged {
    std::string rec;
    size_t run;
  };
  std::vector<Tagged> all;
  for (size_t r = 0; r < kRuns; ++r) {
    size_t n = rng() % 200;
    for (size_t i = 0; i < n; ++i) {
      std::string rec = std::string(1, static_cast<char>('a' + rng() % 4)) +
                        std::string(1, static_cast<char>('a' + rng() % 4)) +
                        std::string(rng() % 40, 'x') + std::to_string(r) + "\n";
      runs[r].push_back(rec);
    }
    std::sort(runs[r].begin(), runs[r].end(), [](const std::string& a, const std::string& b) {
      return a.substr(0, 2) < b.substr(0, 2);
    });
    for (const std::string& rec : runs[r]) all.push_back({rec, r});
  }
  // Reference: by key, ties by run, then by place within the run.
  std::stable_sort(all.begin(), all.end(), [](const Tagged& a, const Tagged& b) {
    if (a.rec.substr(0, 2) != b.rec.substr(0, 2)) return a.rec.substr(0, 2) < b.rec.substr(0, 2);
    return a.run < b.run;
  });
  std::string expected;
  for (const Tagged& t : all) expected += t.rec;
  // A share of one record's room forces a refill for nearly every record.
  EXPECT_EQ(Merge(runs, fields, 261), expected);
  EXPECT_EQ(Merge(runs, fields, 65535), expected);
}

}  // namespace
}  // namespace kesto::klaven
