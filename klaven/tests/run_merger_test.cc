#include "klaven/run_merger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "klaven/options.h"
#include "klaven/run_format.h"
#include "klaven/tests/klaven_run.h"

namespace kesto::klaven {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A record as a batch holds it: the text and an LF (a CR LF's CR turned
// into it), and whether the line ended with CR LF.
struct HeldRecord {
  std::string view;
  bool crlf;
};

HeldRecord Held(const std::string& rec) {
  const bool crlf = rec.size() >= 2 && rec[rec.size() - 2] == '\r';
  return HeldRecord{rec.substr(0, rec.size() - (crlf ? 2 : 1)) + "\n", crlf};
}

// Writes the runs one after another into an intermediate file as the sort
// does, merges them (with `in_memory`, when given, as one more run still in
// memory: records with their line ends as read) with the merge keys of
// `width`, and returns the output.
std::string MergeWith(MergeKeys width, const std::vector<std::vector<std::string>>& runs,
                      const std::vector<KeyField>& fields, size_t share,
                      const std::vector<std::string>* in_memory) {
  TempDir dir;
  int work = open((dir / "SORT.$$$").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  std::vector<RunInfo> info;
  {
    ByteWriter writer(work, 4096, 10, "I/O error on intermediate file");
    for (const auto& run : runs) {
      RunInfo r{writer.position(), 0, run.size()};
      // Each text stays in place, sixteen bytes readable, until the next.
      std::vector<std::string> held;
      for (const std::string& rec : run) held.push_back(Held(rec).view + std::string(16, '\0'));
      RunWriter run_writer(writer, 258);
      for (size_t i = 0; i < run.size(); ++i) {
        const HeldRecord h = Held(run[i]);
        run_writer.Put(reinterpret_cast<const uint8_t*>(held[i].data()), h.view.size() - 1, h.crlf);
      }
      r.end = writer.position();
      info.push_back(r);
    }
    writer.Flush();
  }
  int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  KeyComparer keys(fields);
  std::string block;
  std::vector<SortItem> items;
  if (in_memory != nullptr) {
    for (const std::string& rec : *in_memory) {
      const HeldRecord h = Held(rec);
      items.push_back(SortItem{0, static_cast<uint32_t>(block.size()),
                               static_cast<uint32_t>(h.view.size()) | (h.crlf ? kCrLfBit : 0)});
      block += h.view;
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
                  ? MergeRuns(work, info, 258, keys, share, writer, width)
                  : MergeRuns(work, info, 258, keys, share, writer, width, buffers.data(), &last);
    writer.Flush();
  }
  close(work);
  close(out);
  size_t total = in_memory == nullptr ? 0 : in_memory->size();
  for (const auto& run : runs) total += run.size();
  EXPECT_EQ(written, total);
  return ReadFile(dir / "out");
}

// The merge with both key widths: they must give the same output.
std::string Merge(const std::vector<std::vector<std::string>>& runs,
                  const std::vector<KeyField>& fields, size_t share,
                  const std::vector<std::string>* in_memory = nullptr) {
  const std::string short_keys = MergeWith(MergeKeys::kShort, runs, fields, share, in_memory);
  EXPECT_EQ(MergeWith(MergeKeys::kLong, runs, fields, share, in_memory), short_keys)
      << "the 24-byte merge keys order differently";
  return short_keys;
}

// The least share a run's reader takes: nearly every record refills it.
const size_t kLeastShare = RunReader::BytesFor(258);

TEST(MergeRunsTest, EqualRecordsComeFromTheLowerRunFirst) {
  std::vector<KeyField> first_char = {*ParseKeyField("1:1")};
  std::string out = Merge({{"a0\n", "b0\n"}, {"a1\n", "b1\r\n", "c1\n"}, {"a2\n"}, {}, {"b4\n"}},
                          first_char, kLeastShare);
  EXPECT_EQ(out, "a0\na1\na2\nb0\nb1\r\nb4\nc1\n");
  // Descending: the same tie rule.
  std::string down =
      Merge({{"b0\n", "a0\n"}, {"b1\n", "a1\n"}}, {*ParseKeyField("1:1:d")}, kLeastShare);
  EXPECT_EQ(down, "b0\nb1\na0\na1\n");
}

// The last run may stay in memory: it merges as the highest-numbered run,
// its line ends written back as read, also when the file runs are used up
// before it or it is empty.
TEST(MergeRunsTest, ARunInMemoryMergesAsTheLastRun) {
  std::vector<KeyField> first_char = {*ParseKeyField("1:1")};
  const std::vector<std::string> last = {"a9\r\n", "b9\n", "d9\r\n", "e9\n"};
  EXPECT_EQ(Merge({{"a0\n", "b0\r\n"}, {"a1\n", "c1\n"}}, first_char, kLeastShare, &last),
            "a0\na1\na9\r\nb0\r\nb9\nc1\nd9\r\ne9\n");
  const std::vector<std::string> none;
  EXPECT_EQ(Merge({{"b0\n"}, {"a1\n"}}, first_char, kLeastShare, &none), "a1\nb0\n");
  // The least shares: the file runs refill for nearly every record.
  std::vector<std::vector<std::string>> runs(5);
  std::vector<std::string> memory;
  std::string expected;
  for (char c = 'a'; c <= 'z'; ++c) {
    for (size_t r = 0; r < runs.size(); ++r) runs[r].push_back(std::string(1, c) + "file\n");
    memory.push_back(std::string(1, c) + "memory\r\n");
    for (size_t r = 0; r < runs.size(); ++r) expected += std::string(1, c) + "file\n";
    expected += std::string(1, c) + "memory\r\n";
  }
  EXPECT_EQ(Merge(runs, first_char, kLeastShare, &memory), expected);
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
    EXPECT_EQ(Merge(c.runs, {*ParseKeyField(c.field)}, kLeastShare), c.expected);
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
  // The least share forces a refill for nearly every record.
  EXPECT_EQ(Merge(runs, fields, kLeastShare), expected);
  EXPECT_EQ(Merge(runs, fields, 65535), expected);
}

// Records that share their first 16 to 30 key bytes: the matches the
// 24-byte keys decide, those they leave to the full comparison, in both
// orders and with letter case ignored (whose words are made the slow way).
TEST(MergeRunsTest, LongSharedBeginningsMatchAStableReference) {
  std::mt19937 rng(11);
  const std::string stems[] = {"VE3ABC Ontario North", "VE3ABC Ontario Northern Bay Is",
                               "VE3ABC ontario north", "VE3ABC Ontario Nort"};
  for (const char* field : {"1:258", "1:258:d", "1:40:i", "3:30"}) {
    SCOPED_TRACE(field);
    const std::vector<KeyField> fields = {*ParseKeyField(field)};
    KeyComparer keys(fields);
    std::vector<std::vector<std::string>> runs(9);
    struct Tagged {
      std::string rec;
      size_t run;
    };
    std::vector<Tagged> all;
    for (size_t r = 0; r < runs.size(); ++r) {
      for (size_t i = 0; i < 60; ++i) {
        std::string rec = stems[rng() % 4] + std::string(rng() % 3, 'x');
        if (rng() % 2) rec += std::to_string(rng() % 5);
        runs[r].push_back(rec + (rng() % 2 ? "\r\n" : "\n"));
      }
      auto view = [](const std::string& rec) { return Held(rec).view; };
      auto before = [&](const std::string& a, const std::string& b) {
        const std::string x = view(a), y = view(b);
        return keys.CompareFull(reinterpret_cast<const uint8_t*>(x.data()), x.size(),
                                reinterpret_cast<const uint8_t*>(y.data()), y.size()) < 0;
      };
      std::stable_sort(runs[r].begin(), runs[r].end(), before);
      for (const std::string& rec : runs[r]) all.push_back({rec, r});
    }
    std::stable_sort(all.begin(), all.end(), [&](const Tagged& a, const Tagged& b) {
      const std::string x = Held(a.rec).view, y = Held(b.rec).view;
      const int c = keys.CompareFull(reinterpret_cast<const uint8_t*>(x.data()), x.size(),
                                     reinterpret_cast<const uint8_t*>(y.data()), y.size());
      return c < 0 || (c == 0 && a.run < b.run);
    });
    std::string expected;
    for (const Tagged& t : all) expected += t.rec;
    EXPECT_EQ(Merge(runs, fields, kLeastShare), expected);
    // The last run in memory.
    const std::vector<std::string> last = runs.back();
    runs.pop_back();
    EXPECT_EQ(Merge(runs, fields, kLeastShare, &last), expected);
  }
}

}  // namespace
}  // namespace kesto::klaven
