// The .RDF format: the bytes the editor writes, written out by hand; files in
// capitals; damaged and hostile files; definition names.
#include "kesto/reports/report_definition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "logdata/text_helpers.h"
#include "platform/terminal/headless_session.h"

namespace kesto::reports {
namespace {

// Resizing also cuts, so a string longer than n comes back as its first n characters.
std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Binary mode keeps the CR LF pairs as they are on disk, which the byte comparisons need. A file
// that can't be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three lines go in but two are written, because the middle one has field code 0. The tests below
// therefore expect lines[0] and lines[2] to come back as the two lines read.
ReportDefinition Sample() {
  ReportDefinition d;
  d.options.title = "My Log";
  d.options.headings = 1;
  d.options.border = kDoubleHorizontal;
  d.options.horizontal = 'N';
  d.options.vertical = kSingleVertical;
  d.options.page = 'Y';
  d.options.margin = 4;
  d.options.form_feeds = 'N';
  DefinitionLine call;
  call.line_code = 1;
  call.field_code = kFieldCall;
  call.length = 8;
  call.sort_number = 1;
  call.operator_code = kOpEq;
  call.value = ValueText("W1");
  DefinitionLine empty;  // field code 0: never written
  empty.line_code = 2;
  d.lines = {call, empty, NewDefinitionLine()};
  return d;
}

TEST(RdfWriterTest, WritesTheEditorsLinesByteForByte) {
  // The title is padded to 41 characters ("My Log" is 6, so 35 spaces follow) and a value to 40 (2
  // plus 38). Headings is the number 1 in memory but Y in the file, and there is no CPI line
  // because Sample leaves cpi unset.
  std::string expected = "Title=My Log" + std::string(35, ' ') + "\r\n" +
                         "Headings=Y\r\n"
                         "Border=\xcd\r\n"
                         "Horizontal=N\r\n"
                         "Vertical=\xb3\r\n"
                         "Page=Y\r\n"
                         "Margin=4\r\n"
                         "FF=N\r\n"
                         "Line=1\r\nField=1\r\nLen=8\r\nSort=1\r\nOp=3\r\n"
                         "Value=W1" +
                         std::string(38, ' ') + "\r\n" +
                         "Line=99\r\nField=99\r\nLen=0\r\nSort=0\r\nOp=0\r\n"
                         "Value=" +
                         std::string(40, ' ') + "\r\n";
  EXPECT_EQ(DefinitionText(Sample()), expected);

  ReportDefinition with_cpi = Sample();
  with_cpi.options.cpi = "17";
  EXPECT_NE(DefinitionText(with_cpi).find("FF=N\r\nCPI=17\r\nLine=1"), std::string::npos);
  // A title longer than the stored width is cut to it.
  with_cpi.options.title = std::string(50, 'T');
  // 49 is the whole first line: 6 characters of "Title=", 41 of text and 2 for CR LF.
  EXPECT_EQ(DefinitionText(with_cpi).substr(0, 49), "Title=" + std::string(41, 'T') + "\r\n");
}

TEST(RdfReaderTest, ReadsBackWhatItWrites) {
  const ReportDefinition d = Sample();
  ReportDefinition back = ParseDefinition(DefinitionText(d), kEditorLines);
  EXPECT_EQ(back.options.title, Pad("My Log", 41));
  ReportOptions expected = d.options;
  // The reader keeps the padding the writer added, so the title is the one option that does not
  // come back as it went in.
  expected.title = Pad("My Log", 41);
  EXPECT_EQ(back.options, expected);
  ASSERT_EQ(back.lines.size(), 2u);
  EXPECT_EQ(back.lines[0], d.lines[0]);
  EXPECT_EQ(back.lines[1], d.lines[2]);
  EXPECT_EQ(back.lines_left_out, 0);
}

TEST(RdfReaderTest, CapitalKeysAndLfEndingsReadAsTheEditorsOwn) {
  std::string capitals = DefinitionText(Sample());
  std::string upper;
  // Each pass handles one line, and i moves from its start past its CR LF. The key is capitalised
  // up to and including the first "="; the value is copied untouched, since its bytes are data.
  // The loop relies on each line having both an "=" and a CR LF, as the writer's lines do.
  for (std::size_t i = 0; i < capitals.size();) {
    std::size_t eq = capitals.find('=', i);
    std::size_t end = capitals.find("\r\n", i);
    const std::string key = logdata::UpperCase(capitals.substr(i, eq + 1 - i));
    upper += key + capitals.substr(eq + 1, end - eq - 1) + "\n";
    i = end + 2;
  }
  // Guards the conversion itself: if the text were left unchanged, the comparisons below would
  // pass and prove nothing.
  ASSERT_NE(upper.find("HORIZONTAL=N\nVERTICAL="), std::string::npos);
  ReportDefinition a = ParseDefinition(DefinitionText(Sample()), kEditorLines);
  ReportDefinition b = ParseDefinition(upper, kEditorLines);
  EXPECT_EQ(a.options, b.options);
  EXPECT_EQ(a.lines, b.lines);
}

// Every case reads as a definition (never a crash) with the stated result.
TEST(RdfReaderTest, DamagedFilesReadBounded) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t capacity;
    std::function<void(const ReportDefinition&)> check;
  } cases[] = {
      {"empty file", "", 50,
       [](const ReportDefinition& d) {
         EXPECT_TRUE(d.lines.empty());
         EXPECT_EQ(d.options, ReportOptions{});
       }},
      {"no equals signs, binary bytes", std::string("\x00\x01\xff\r\ngarbage\n", 14), 50,
       [](const ReportDefinition& d) { EXPECT_TRUE(d.lines.empty()); }},
      {"line keys before the first LINE= belong to nothing",
       "Field=3\r\nLen=9\r\nLine=2\r\nLen=7\r\n", 50,
       [](const ReportDefinition& d) {
         ASSERT_EQ(d.lines.size(), 1u);
         EXPECT_EQ(d.lines[0].line_code, 2);
         // Field=3 came before any Line=, so the field code keeps its starting 0 instead of being
         // carried into this line.
         EXPECT_EQ(d.lines[0].field_code, 0);
         EXPECT_EQ(d.lines[0].length, 7);
       }},
      {"numbers clamped to 16 bits, leading numbers, none",
       "Margin=99999999\nLine=-70000\nLen=12abc\nSort=x\nOp=  5\n", 50,
       [](const ReportDefinition& d) {
         // A number out of range goes to the nearest 16-bit limit instead of wrapping: 99999999
         // gives 32767 and -70000 gives -32768. Digits before other text count, so 12abc is 12,
         // and no digits at all gives 0.
         EXPECT_EQ(d.options.margin, 32767);
         ASSERT_EQ(d.lines.size(), 1u);
         EXPECT_EQ(d.lines[0].line_code, -32768);
         EXPECT_EQ(d.lines[0].length, 12);
         EXPECT_EQ(d.lines[0].sort_number, 0);
         EXPECT_EQ(d.lines[0].operator_code, 5);
       }},
      {"empty one-character options read as a space, HEADINGS only for Y",
       "Border=\nPage=\nHeadings=y\nFF=YES\n", 50,
       [](const ReportDefinition& d) {
         EXPECT_EQ(d.options.border, ' ');
         EXPECT_EQ(d.options.page, ' ');
         EXPECT_EQ(d.options.headings, 0);
         EXPECT_EQ(d.options.form_feeds, 'Y');
       }},
      {"value cut to 40, short value padded, trailing spaces kept in the title",
       "Title=  A  \nLine=1\nValue=" + std::string(60, 'v') + "\nLine=2\nValue=ab=cd\n", 50,
       [](const ReportDefinition& d) {
         EXPECT_EQ(d.options.title, "  A  ");
         ASSERT_EQ(d.lines.size(), 2u);
         EXPECT_EQ(d.lines[0].value, std::string(40, 'v'));
         // The line splits at its first "=", so a later one belongs to the value.
         EXPECT_EQ(d.lines[1].value, Pad("ab=cd", 40));
       }},
      {"a huge title is cut", "Title=" + std::string(100000, 'x') + "\n", 50,
       [](const ReportDefinition& d) { EXPECT_EQ(d.options.title.size(), kMaxOptionText); }},
      {"unknown keys are ignored", "Colour=7\nLine=1\nWidth=9\nField=2\n", 50,
       [](const ReportDefinition& d) {
         ASSERT_EQ(d.lines.size(), 1u);
         EXPECT_EQ(d.lines[0].field_code, 2);
       }},
      {"lines past the capacity are counted and change nothing",
       [] {
         std::string t;
         for (int i = 1; i <= 23; ++i) t += "Line=" + std::to_string(i) + "\nField=1\nLen=5\n";
         return t + "Len=77\n";
       }(),
       20,
       [](const ReportDefinition& d) {
         ASSERT_EQ(d.lines.size(), 20u);
         EXPECT_EQ(d.lines_left_out, 3);
         EXPECT_EQ(d.lines[19].line_code, 20);
         EXPECT_EQ(d.lines[19].length, 5);
       }},
      {"a last line without a line end still counts", "Line=4", 50,
       [](const ReportDefinition& d) {
         ASSERT_EQ(d.lines.size(), 1u);
         EXPECT_EQ(d.lines[0].line_code, 4);
       }},
  };
  // An ASSERT in a check returns from that lambda alone, so the later cases still run; the trace
  // names the case that failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(ParseDefinition(c.text, c.capacity));
  }
}

TEST(RdfCheckTest, TheEditorsFilesAndTheBuiltInOnesAreClean) {
  EXPECT_EQ(CheckDefinitionText(DefinitionText(Sample()), kEditorLines),
            std::vector<std::string>{});
  for (const char* f : {"LogBook.rdf", "LogBookX.rdf", "ByCall_N.rdf", "ByCall_X.rdf"}) {
    std::ifstream in(std::string(KESTO_DATA_SOURCE_DIR) + "/" + f, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty()) << f;
    EXPECT_EQ(CheckDefinitionText(text, kGeneratorLines), std::vector<std::string>{}) << f;
  }
}

TEST(RdfCheckTest, NamesWhatTheReaderSkipsCutsOrLeavesOut) {
  std::string text =
      "Title=x\n"
      "Len=4\r\n"
      "garbage\r\n"
      "Colour=7\r\n"
      "Margin=1.5\r\n"
      "Line=1\r\nField=abc\r\nLen=70000\r\nValue=" +
      std::string(41, 'v') +
      "\r\n"
      "Line=2\r\nLine=3\r\nField=1\r\n";
  EXPECT_EQ(CheckDefinitionText(text, 2),
            (std::vector<std::string>{
                "line 1: does not end with CR LF",
                "line 2: LEN= before the first LINE=; ignored",
                "line 3: no \"=\"; skipped",
                "line 4: unknown key COLOUR=; ignored",
                "line 5: the margin is not a whole 16-bit number",
                "line 7: FIELD= is not a whole 16-bit number",
                "line 8: LEN= is not a whole 16-bit number",
                "line 9: value longer than 40; cut",
                "line 11: definition line 3 is past the 2 read; left out",
            }));
}

TEST(RdfFileTest, WrittenWholeAndRenamedOverTheOldFile) {
  platform::HeadlessSession session;
  {
    std::ofstream old("MINE.RDF", std::ios::binary);
    old << "Title=old\r\n";
  }
  // The name is capitalised and given its extension, so "mine" replaces MINE.RDF, and reading
  // "Mine.rdf" below finds the same file.
  WriteDefinitionFile("mine", Sample());
  EXPECT_EQ(ReadBytes("MINE.RDF"), DefinitionText(Sample()));
  int files = 0;
  // A work file left behind would show up here as a second entry. The count holds only if the
  // current directory starts empty.
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    ++files;
    EXPECT_EQ(e.path().filename(), "MINE.RDF");
  }
  EXPECT_EQ(files, 1);
  std::optional<ReportDefinition> read = ReadDefinitionFile("Mine.rdf", kEditorLines);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->lines.size(), 2u);
  EXPECT_FALSE(ReadDefinitionFile("NONE.RDF", kEditorLines).has_value());
}

TEST(DefinitionNameTest, OnlyPlainFileNames) {
  // Thirteen characters pass and fourteen fail. A space inside a name is allowed, but a name of
  // nothing but spaces is not, nor is a path separator, a tab or "..".
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"LOGBOOK", true}, {"ByCall_N", true},        {"my log", true},        {"", false},
      {"   ", false},    {"../kesto", false},       {"a/b", false},          {"a\\b", false},
      {"x\ty", false},   {"fourteen-chars", false}, {"thirteen-char", true}, {"..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DefinitionNameValid(c.name), c.valid) << c.name;
}

}  // namespace
}  // namespace kesto::reports
