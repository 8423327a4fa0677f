// End-to-end sorts through the real program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "klaven/memory_budget.h"
#include "klaven/tests/klaven_run.h"

namespace kesto::klaven::testing {
namespace {

// The budget free when a sort starts: klaven first takes its input line
// buffer (rec_len + 2 bytes).
constexpr size_t kFreeAtSort = kMemoryBudget - (258 + 2);
// Records per run of 18-digit lines with the default record length: runs are
// packed at the records' own length.
const size_t kRun = RecordsPerRunOf(19, 258, kFreeAtSort);
// Records of any length a run holds with the default record length.
const size_t kRunOfLongest = RecordsPerRunOf(259, 258, kFreeAtSort);
const char kBanner[] = "KLAVEN Version 3.2.1:  September 7, 1991\n";

// Each line is 18 random digits and '\n', 19 bytes. The fixed seed gives the same data on each
// test run.
std::string DigitLines(size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::string data;
  data.reserve(n * 19);
  for (size_t i = 0; i < n; ++i) {
    for (int d = 0; d < 18; ++d) data += static_cast<char>('0' + rng() % 10);
    data += '\n';
  }
  return data;
}

// Lines of printable text with many duplicates and long shared prefixes.
std::string TextLines(size_t n, unsigned seed, const char* line_end) {
  std::mt19937 rng(seed);
  const std::string prefixes[] = {"", "K1", "VE3ABC", "W1AW W1AW W1AW", "aaaaaaaaaaaa"};
  std::string data;
  for (size_t i = 0; i < n; ++i) {
    std::string line = prefixes[rng() % 5];
    size_t len = rng() % 60;
    // Takes the characters from ' ' (32) to '~' (126), so the text has no byte below a space. The
    // comparison with GNU sort depends on this.
    for (size_t k = 0; k < len; ++k) line += static_cast<char>(' ' + rng() % 95);
    data += line.substr(0, 258) + line_end;
  }
  return data;
}

// The lines keep their '\n' while they are compared, so the line end takes part in the order as it
// does in the program.
std::string SortedLines(const std::string& data) {
  std::vector<std::string> lines = SplitLines(data);
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l;
  return out;
}

// 52-byte CR LF lines shaped like the antenna heading table.
std::string HeadingLines(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string data;
  for (size_t i = 0; i < n; ++i) {
    char line[64];
    // The widths add up to 1 + 1 + 2 + 30 + 3 + 3 + 5 + 5 + 2 = 52. The ranges of the numbers keep
    // each within its column; a wider value would push the CR LF beyond the 52 bytes appended
    // below.
    std::snprintf(line, sizeof line, "%c%u  %-30.30s%-3u%-3u%5u%-5u\r\n",
                  static_cast<char>('A' + rng() % 26), static_cast<unsigned>(rng() % 10),
                  i % 2 ? "Island Of Saint Somewhere" : "North Land",
                  static_cast<unsigned>(rng() % 360), static_cast<unsigned>(rng() % 360),
                  static_cast<unsigned>(rng() % 12500), static_cast<unsigned>(rng() % 20000));
    data.append(line, 52);
  }
  return data;
}

// The two callers' command lines: each sorts one file onto itself. The files
// are written in upper case as the other programs name new files; the command
// lines name them in lower case.
TEST(SortProgramTest, CallersSortTheirFilesInPlace) {
  struct Case {
    std::string file;
    std::vector<std::string> args;
    std::string data;
  };
  const Case cases[] = {
      {"SCRATCH", {"scratch", "scratch"}, DigitLines(5000, 1)},
      {"BEAMHEAD", {"beamhead", "beamhead"}, HeadingLines(5000, 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    WriteFile(dir / c.file, c.data);
    RunResult r = RunProgram({c.args, dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string sorted = ReadFile(dir / c.file);
    EXPECT_EQ(sorted.size(), c.data.size());
    EXPECT_TRUE(sorted == SortedLines(c.data)) << "not the input in ascending order";
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{c.file});
    EXPECT_EQ(r.err, std::string(kBanner) +
                         "Max records per run = " + std::to_string(kRunOfLongest) +
                         "\n"
                         "Total records read = 5000\n"
                         "Total records written = 5000\n");
  }
}

TEST(SortProgramTest, OneBatchAndThreeRunsGiveTheSameResult) {
  TempDir dir;
  // Just as many records as one run holds. The progress text below must end after Run # 1, without
  // a second run for no records.
  std::string small = DigitLines(kRun, 2);
  WriteFile(dir / "small", small);
  RunResult one = RunProgram({{"-v", "small", "small.out"}, dir.path()});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  EXPECT_EQ(one.out, " Run # 1\n\tReading\n\tSorting\n\tWriting\n");
  EXPECT_EQ(ReadFile(dir / "small.out"), SortedLines(small));

  // 33266 records make two full runs and one of 500. The fourth heading has no Sorting step,
  // because the first three runs hold all the records.
  std::string big = DigitLines(2 * kRun + 500, 3);
  WriteFile(dir / "big", big);
  RunResult three = RunProgram({{"-v", "big", "big.out"}, dir.path()});
  ASSERT_EQ(three.exit_code, 0) << three.err;
  EXPECT_EQ(three.out,
            " Run # 1\n\tReading\n"
            "\tSorting\n\tWriting\n    Run # 2\n\tReading\n"
            "\tSorting\n\tWriting\n    Run # 3\n\tReading\n"
            "\tSorting\n\tWriting\n    Run # 4\n\tReading\n"
            "\tWriting\n");
  EXPECT_EQ(ReadFile(dir / "big.out"), SortedLines(big));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"big", "big.out", "small", "small.out"}));

  // The same records through the merge: a long record length leaves room for
  // only a few dozen records per run.
  RunResult merged = RunProgram({{"-q", "small", "small.merged", "200000"}, dir.path()});
  ASSERT_EQ(merged.exit_code, 0) << merged.err;
  // The result must depend on the records alone, not on the number of runs they were split into.
  EXPECT_EQ(ReadFile(dir / "small.merged"), ReadFile(dir / "small.out"));
}

TEST(SortProgramTest, LargeRandomFilesMatchGnuSort) {
  for (const char* line_end : {"\n", "\r\n"}) {
    SCOPED_TRACE(line_end[0] == '\r' ? "CR LF" : "LF");
    TempDir dir;
    std::string data = TextLines(kRun + 1234, 4, line_end);
    WriteFile(dir / "in", data);
    RunResult r = RunProgram({{"-q", "in", "out"}, dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string out = ReadFile(dir / "out");
    EXPECT_TRUE(out == GnuSort(dir / "in")) << "differs from LC_ALL=C sort";
  }
}

TEST(SortProgramTest, FilterModeSortsMoreThanOneBatch) {
  TempDir dir;
  std::string data = TextLines(2 * kRun, 5, "\n");
  WriteFile(dir / "in", data);
  RunSpec spec{{"-", "-v"}, dir.path(), dir / "in"};
  RunResult r = RunProgram(spec);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(r.out == GnuSort(dir / "in")) << "differs from LC_ALL=C sort";
  // Progress lines stay out of the sorted records.
  EXPECT_NE(r.err.find("    Run # 3\n"), std::string::npos);
  EXPECT_NE(r.err.find("Total records written = " + std::to_string(2 * kRun) + "\n"),
            std::string::npos);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in"});

  // Without any argument: filter mode with the defaults.
  RunResult bare = RunProgram({{}, dir.path(), dir / "in"});
  ASSERT_EQ(bare.exit_code, 0) << bare.err;
  EXPECT_TRUE(bare.out == r.out);
}

TEST(SortProgramTest, RecordLengthLimit) {
  TempDir dir;
  WriteFile(dir / "exact", "0123456789\nabc\n");
  RunResult ok = RunProgram({{"-q", "exact", "exact.out", "10"}, dir.path()});
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_EQ(ReadFile(dir / "exact.out"), "0123456789\nabc\n");
  // The CR of a CR LF line end does not count toward the length.
  WriteFile(dir / "crlf", "0123456789\r\nabc\r\n");
  ok = RunProgram({{"-q", "crlf", "crlf.out", "10"}, dir.path()});
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_EQ(ReadFile(dir / "crlf.out"), "0123456789\r\nabc\r\n");

  WriteFile(dir / "long", "abc\nxyz\n01234567890\nq\n");
  RunResult bad = RunProgram({{"-q", "long", "long.out", "10"}, dir.path()});
  EXPECT_EQ(bad.exit_code, 4);
  EXPECT_EQ(bad.err, "Record #3 exceeds maximum length 10\n");

  // Deep in the second run, where the lines are split in the run's block
  // after bytes handed back at the end of the first: the count still holds.
  std::string deep = DigitLines(kRun + 7, 6) + std::string(259, '7') + "\n" + DigitLines(10, 7);
  WriteFile(dir / "deep", deep);
  bad = RunProgram({{"-q", "deep", "deep.out"}, dir.path()});
  EXPECT_EQ(bad.exit_code, 4);
  EXPECT_EQ(bad.err, "Record #" + std::to_string(kRun + 8) + " exceeds maximum length 258\n");
}

TEST(SortProgramTest, RecordsLongerThanTheStreamBuffers) {
  TempDir dir;
  std::mt19937 rng(12);
  std::string data;
  for (int i = 0; i < 90; ++i) {
    size_t len = i % 2 == 0 ? 300000 : rng() % 50;
    std::string rec(len, 'x');
    for (size_t k = 0; k < std::min<size_t>(len, 20); ++k)
      rec[k] = static_cast<char>('a' + rng() % 3);
    data += rec + "\n";
  }
  WriteFile(dir / "in", data);
  RunResult r = RunProgram({{"in", "out", "400000"}, dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // 13.5 MB: the sort goes through runs and the merge, with records longer
  // than a write of the stream buffers.
  EXPECT_NE(r.err.find("Max records per run = 1"), std::string::npos) << r.err;
  EXPECT_TRUE(ReadFile(dir / "out") == GnuSort(dir / "in"));
  r = RunProgram({{"-q", "-k", "in", "key.out", "400000", "1:20"}, dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(SortedLines(ReadFile(dir / "key.out")), SortedLines(data));
}

TEST(SortProgramTest, LineEndsAreWrittenBackAsRead) {
  TempDir dir;
  // Mixed line ends, an empty CR LF line and an unfinished last line. The empty line comes first
  // because its CR (13) is below the letters.
  WriteFile(dir / "in", "b\r\na\nc\r\n\r\nlast");
  RunResult r = RunProgram({{"-q", "in", "out"}, dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // A last line without a line end gets one.
  EXPECT_EQ(ReadFile(dir / "out"), "\r\na\nb\r\nc\r\nlast\n");
}

// The key sort (-k) orders lines as the direct sort does, a trailing CR of
// the text (a\r\r\n is "a\r" ended by CR LF) included.
TEST(SortProgramTest, TheKeySortOrdersCarriageReturnsAsTheDirectSort) {
  TempDir dir;
  // No two lines with the same text: ties may go either way.
  WriteFile(dir / "in", "a\r\r\nb\r\na\n\r\r\nb\r\r\n\na\r\r\r\nab\n");
  for (const std::vector<std::string>& fields :
       {std::vector<std::string>{}, std::vector<std::string>{"1:3"}, {"1:1", "2:2"}}) {
    std::vector<std::string> direct = {"-q", "in", "direct"};
    std::vector<std::string> keyed = {"-q", "-k", "in", "keyed"};
    if (!fields.empty()) {
      direct.push_back("100");
      keyed.push_back("100");
    }
    direct.insert(direct.end(), fields.begin(), fields.end());
    keyed.insert(keyed.end(), fields.begin(), fields.end());
    RunResult a = RunProgram({direct, dir.path()});
    RunResult b = RunProgram({keyed, dir.path()});
    ASSERT_EQ(a.exit_code, 0) << a.err;
    ASSERT_EQ(b.exit_code, 0) << b.err;
    EXPECT_EQ(ReadFile(dir / "keyed"), ReadFile(dir / "direct")) << fields.size();
  }
  RunResult plain = RunProgram({{"-q", "-k", "in", "keyed"}, dir.path()});
  ASSERT_EQ(plain.exit_code, 0);
  EXPECT_EQ(ReadFile(dir / "keyed"), "\n\r\r\na\na\r\r\na\r\r\r\nab\nb\r\nb\r\r\n");
}

TEST(SortProgramTest, FieldForms) {
  TempDir dir;
  WriteFile(dir / "in", "aa12x\nbb34y\ncc23z\ndd41w\n");
  RunResult colon = RunProgram({{"-q", "in", "colon", "3:2:d"}, dir.path()});
  RunResult range = RunProgram({{"-q", "in", "range", "3-4:d"}, dir.path()});
  ASSERT_EQ(colon.exit_code, 0) << colon.err;
  ASSERT_EQ(range.exit_code, 0) << range.err;
  // Columns 3 and 4 hold 12, 34, 23 and 41; descending gives 41, 34, 23, 12.
  EXPECT_EQ(ReadFile(dir / "colon"), "dd41w\nbb34y\ncc23z\naa12x\n");
  EXPECT_EQ(ReadFile(dir / "range"), ReadFile(dir / "colon"));

  // i: abc and ABC are equal, so the second field decides; m: ABC first.
  WriteFile(dir / "case", "abc 1\nABC 2\n");
  RunResult fold = RunProgram({{"-q", "case", "fold", "1:3:i", "5:1:d"}, dir.path()});
  RunResult exact = RunProgram({{"-q", "case", "exact", "1:3:m", "5:1:d"}, dir.path()});
  EXPECT_EQ(fold.exit_code, 0);
  EXPECT_EQ(exact.exit_code, 0);
  EXPECT_EQ(ReadFile(dir / "fold"), "ABC 2\nabc 1\n");
  EXPECT_EQ(ReadFile(dir / "exact"), "ABC 2\nabc 1\n");
  // The first file gives the same order with i and m, though for different reasons. With the
  // digits exchanged they part: with i the calls are equal and the descending digit puts "abc 2"
  // first, with m the capitals still win.
  WriteFile(dir / "case2", "abc 2\nABC 1\n");
  fold = RunProgram({{"-q", "case2", "fold2", "1:3:i", "5:1:d"}, dir.path()});
  exact = RunProgram({{"-q", "case2", "exact2", "1:3:m", "5:1:d"}, dir.path()});
  EXPECT_EQ(ReadFile(dir / "fold2"), "abc 2\nABC 1\n");
  EXPECT_EQ(ReadFile(dir / "exact2"), "ABC 1\nabc 2\n");
}

// Field records: call (cols 1-6), a space, date yymmdd (8-13), a space, text.
std::string FieldRecords(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  const char* calls[] = {"W1AW  ", "w1aw  ", "K1ABC ", "VE3XYZ", "DL1ABC", "dl1abc", "G4"};
  std::string data;
  for (size_t i = 0; i < n; ++i) {
    std::string rec = calls[rng() % 7];
    // The call "G4" has two characters and gets no date, so its record ends before column 8 and
    // the date fields find nothing there. The other calls are padded to six so that the date
    // starts in column 8.
    if (rec.size() == 6) {
      char date[8];
      // The buffer just holds a space, six digits and the terminating null. Years run from 80 to
      // 99 and on from 00 to 09; as text, 00 sorts below 80.
      std::snprintf(date, sizeof date, " %02u%02u%02u",
                    static_cast<unsigned>(rng() % 30 + 80) % 100,
                    static_cast<unsigned>(rng() % 12 + 1), static_cast<unsigned>(rng() % 28 + 1));
      rec += date;
      rec += ' ';
      rec += std::to_string(rng() % 1000);
    }
    data += rec + "\n";
  }
  return data;
}

// The order the fields define, written independently of the program.
int RefCompare(std::string_view a, std::string_view b, size_t start, size_t len, bool desc,
               bool fold) {
  // Each line keeps its '\n', which takes part like any other character.
  std::string_view x = start < a.size() ? a.substr(start, len) : std::string_view();
  std::string_view y = start < b.size() ? b.substr(start, len) : std::string_view();
  int r = 0;
  if (!fold) {
    r = x.compare(y);
  } else {
    size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n && r == 0; ++i) {
      // The "i" fold of the sort: a to z as A to Z, nothing else.
      auto fold_byte = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
      r = fold_byte(static_cast<unsigned char>(x[i])) - fold_byte(static_cast<unsigned char>(y[i]));
    }
    if (r == 0) r = x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
  }
  r = r < 0 ? -1 : (r > 0 ? 1 : 0);
  return desc ? -r : r;
}

TEST(SortProgramTest, FieldSortsAreOrderedPermutations) {
  struct Case {
    std::vector<std::string> fields;
    bool key_sort;
  };
  const Case cases[] = {
      {{"1:6:i", "8-13:d"}, false},
      {{"8:2:d", "1-6"}, false},
      {{"1:6:i", "8-13:d"}, true},
      {{"10:4", "1:3:d"}, true},
  };
  TempDir dir;
  std::string data = FieldRecords(2 * kRun + 77, 6);
  WriteFile(dir / "in", data);
  std::vector<std::string> in = SplitLines(data);
  std::sort(in.begin(), in.end());
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-q", "in", "out"};
    // Options stand before the file names, so -k goes to the front and the fields to the end.
    if (c.key_sort) args.insert(args.begin(), "-k");
    args.insert(args.end(), c.fields.begin(), c.fields.end());
    std::string trace = c.key_sort ? "-k" : "";
    for (const std::string& f : c.fields) trace += " " + f;
    SCOPED_TRACE(trace);
    RunResult r = RunProgram({args, dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> out = SplitLines(ReadFile(dir / "out"));
    std::vector<std::string> permuted = out;
    // Sorting the output and comparing it with the sorted input finds lost, doubled or changed
    // records. Their order is checked separately below.
    std::sort(permuted.begin(), permuted.end());
    EXPECT_TRUE(permuted == in) << "not a permutation of the input";
    // Parse the fields back for the reference comparison.
    std::vector<std::tuple<size_t, size_t, bool, bool>> spec;
    for (const std::string& f : c.fields) {
      // stoul stops at the first character that isn't a digit. For "8-13:d" this gives 8, then 13
      // after the '-', so the length is 13 - 8 + 1 = 6. For "8:2:d" the second number is the
      // length itself.
      size_t s = std::stoul(f);
      size_t sep = f.find_first_of(":-");
      size_t second = std::stoul(f.substr(sep + 1));
      size_t len = f[sep] == '-' ? second - s + 1 : second;
      // Columns count from 1 and string positions from 0.
      spec.emplace_back(s - 1, len, f.find(":d") != std::string::npos,
                        f.find(":i") != std::string::npos);
    }
    // Comparing neighbours is enough, since the order is transitive. The first field that differs
    // decides, and records equal in all fields may stand in either order.
    for (size_t i = 1; i < out.size(); ++i) {
      int r = 0;
      for (const auto& [s, len, desc, fold] : spec) {
        r = RefCompare(out[i - 1], out[i], s, len, desc, fold);
        if (r != 0) break;
      }
      ASSERT_LE(r, 0) << "out of order at record " << i << ": " << out[i - 1] << out[i];
    }
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in", "out"}));
}

TEST(SortProgramTest, KeySortOfALargeFileMatchesTheDirectSort) {
  TempDir dir;
  // More than 10,000,000 bytes: the offsets need eight digits.
  std::mt19937 rng(8);
  std::string data;
  while (data.size() < 10100000) {
    std::string rec;
    // With 24 random letters two equal keys are practically ruled out. One order is then right,
    // and the two outputs can be compared byte for byte.
    for (int k = 0; k < 24; ++k) rec += static_cast<char>('A' + rng() % 26);
    // A record takes 200 or 201 bytes, depending on its line end, so offsets can't be worked out
    // from the record number.
    data += rec + std::string(175, '.') + (data.size() % 3 ? "\n" : "\r\n");
  }
  WriteFile(dir / "in", data);
  RunResult key = RunProgram({{"-q", "-k", "in", "key.out", "1:24"}, dir.path()});
  ASSERT_EQ(key.exit_code, 0) << key.err;
  RunResult direct = RunProgram({{"-q", "in", "direct.out", "1:24"}, dir.path()});
  ASSERT_EQ(direct.exit_code, 0) << direct.err;
  EXPECT_EQ(ReadFile(dir / "key.out").size(), data.size());
  EXPECT_TRUE(ReadFile(dir / "key.out") == ReadFile(dir / "direct.out"));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"direct.out", "in", "key.out"}));
}

TEST(SortProgramTest, SameFileUnderAnotherNameIsSortedSafely) {
  TempDir dir;
  std::string data = DigitLines(3 * kRun, 9);
  WriteFile(dir / "a", data);
  // A hard link makes both names one file. Truncating the output before all input is read would
  // lose records, and comparing the names alone would not reveal this.
  ASSERT_EQ(link((dir / "a").c_str(), (dir / "b").c_str()), 0);
  chmod((dir / "a").c_str(), 0640);
  RunResult r = RunProgram({{"-q", "a", "b"}, dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "b"), SortedLines(data));
  struct stat st;
  ASSERT_EQ(stat((dir / "b").c_str(), &st), 0);
  // The sorted file must keep the permissions set above; the mask removes the file type bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // -k with different names of one file works too.
  WriteFile(dir / "c", data);
  ASSERT_EQ(link((dir / "c").c_str(), (dir / "d").c_str()), 0);
  // Columns 1-18 cover all the digits of a line, so the key sort must give the whole-line order.
  r = RunProgram({{"-q", "-k", "c", "d", "1:18"}, dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "d"), SortedLines(data));
}

}  // namespace
}  // namespace kesto::klaven::testing
