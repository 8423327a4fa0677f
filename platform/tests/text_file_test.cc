/*
 * Feeds small files of exact bytes to TextReader and compares the lines or items it returns, then
 * checks the bytes that TextWriter leaves on disk. The two table tests drain a fresh reader for
 * each case through the helpers Lines and Items. Many files are written under one spelling and
 * opened under another, which tests the search without regard to case along the way. The death
 * tests expect a writer that fails to end the process with code 2.
 */
#include "platform/files/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tests/temp_dir.h"

namespace kesto::platform {
namespace {

using TextFileTest = testing::TempDirTest;

// Only a false return ends the loop, so empty lines stay in the result as empty strings. The
// reader is used up afterwards.
std::vector<std::string> Lines(TextReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> Items(TextReader& reader) {
  std::vector<std::string> items;
  std::string item;
  while (reader.ReadItem(item)) items.push_back(item);
  return items;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> expected;
};

TEST_F(TextFileTest, ReadsLinesWithAnyLineEnd) {
  // A CR is dropped only right before an LF, so "a\rb\r\n" gives "a\rb". A line end closes a line
  // and does not open another: "one\ntwo\n" is two lines, not three.
  const std::vector<Case> cases = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"no final line end", "one\r\ntwo", {"one", "two"}},
      {"empty lines kept", "\r\n\nx\n", {"", "", "x"}},
      {"CR inside a line kept", "a\rb\r\n", {"a\rb"}},
      {"code page 437 bytes", "\x81\xC4\xFF\n", {"\x81\xC4\xFF"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("LINES.TXT", c.bytes);
    auto reader = TextReader::Open("lines.txt");
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(Lines(*reader), c.expected);
    EXPECT_TRUE(reader->AtEnd());
  }
}

TEST_F(TextFileTest, ReadsItemsAsSequentialInput) {
  // A comma or a line end closes an item, and blanks around it are trimmed unless they are quoted.
  // In "a,,b,\n" the last comma is followed by one more, empty item, which makes four. Blanks
  // before the end of the file give no item, while an empty line gives an empty one.
  const std::vector<Case> cases = {
      {"commas and line ends", "a,b\r\nc\n", {"a", "b", "c"}},
      {"leading blanks skipped", "  a,\t b\n   c\n", {"a", "b", "c"}},
      {"trailing blanks dropped", "a  ,b \t\r\n", {"a", "b"}},
      {"inner blanks kept", "New York , NY\n", {"New York", "NY"}},
      {"quotes hold commas", "\"Smith, J\",2\n", {"Smith, J", "2"}},
      {"quoted blanks kept", "\"  x  \"\r\n", {"  x  "}},
      {"text after a quote skipped", "\"ab\"cd,e\n", {"ab", "e"}},
      {"unclosed quote ends at the line", "\"ab,c\r\nd\n", {"ab,c", "d"}},
      {"empty items", "a,,b,\n", {"a", "", "b", ""}},
      {"empty line is an empty item", "a\n\nb\n", {"a", "", "b"}},
      {"empty quoted item", "\"\",x\n", {"", "x"}},
      {"no final line end", "a,b", {"a", "b"}},
      {"blanks at the end are no item", "a\n   ", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("ITEMS.DAT", c.bytes);
    auto reader = TextReader::Open("Items.Dat");
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(Items(*reader), c.expected);
    EXPECT_TRUE(reader->AtEnd());
  }
}

TEST_F(TextFileTest, ItemsAndLinesMix) {
  WriteBytes("MIX", "12,\"call\"\r\nrest of line\r\n");
  auto reader = TextReader::Open("MIX");
  std::string text;
  ASSERT_TRUE(reader->ReadItem(text));
  EXPECT_EQ(text, "12");
  ASSERT_TRUE(reader->ReadItem(text));
  EXPECT_EQ(text, "call");
  // Reading "call" also used up the line end behind it, so this returns the next line and not an
  // empty rest of the first.
  ASSERT_TRUE(reader->ReadLine(text));
  EXPECT_EQ(text, "rest of line");
  EXPECT_FALSE(reader->ReadLine(text));
}

TEST_F(TextFileTest, ItemsKnowTheirLineAndAnUnclosedQuote) {
  WriteBytes("LINES", "a,b\r\n\n  \"open,\r\nc\n\"shut\"\n");
  auto reader = TextReader::Open("LINES");
  const struct {
    const char* item;
    long line;
    bool unclosed;
  } expected[] = {{"a", 1, false}, {"b", 1, false}, {"", 2, false},
                  {"open,", 3, true}, {"c", 4, false}, {"shut", 5, false}};
  std::string text;
  for (const auto& e : expected) {
    ASSERT_TRUE(reader->ReadItem(text)) << e.item;
    EXPECT_EQ(text, e.item);
    EXPECT_EQ(reader->item_line(), e.line) << e.item;
    EXPECT_EQ(reader->item_unclosed(), e.unclosed) << e.item;
    (void)reader->AtEnd();  // a peek at a line end must not count it twice
  }
  EXPECT_FALSE(reader->ReadItem(text));
}

TEST_F(TextFileTest, OpenForReadingFailsWithoutAFile) {
  EXPECT_FALSE(TextReader::Open("MISSING.TXT").has_value());
  // The system lets a directory be opened for reading, so a reader has to refuse it in its own
  // right.
  std::filesystem::create_directory("ADIR");
  EXPECT_FALSE(TextReader::Open("ADIR").has_value());
}

TEST_F(TextFileTest, WriterEndsLinesWithCrLfAndReplacesTheFile) {
  WriteBytes("Heading", "old contents that are longer");
  {
    TextWriter writer("HEADING");
    // The existing file is found whatever its case and keeps its spelling.
    EXPECT_EQ(writer.path(), "Heading");
    writer.Write("W1AW ");
    writer.Write("");
    writer.WriteLine("045");
    writer.WriteLine("");
    writer.Write("\xB3 no end");
  }
  // These 20 bytes replace 28, so a file that was not cut short would show the old tail. Write
  // adds no line end, not even at closing.
  EXPECT_EQ(ReadBytes("Heading"), "W1AW 045\r\n\r\n\xB3 no end");
}

TEST_F(TextFileTest, WriterCreatesUpperCaseNamesAndAppends) {
  {
    // No such file exists in any case, so the new one is named in capitals.
    TextWriter writer("labels");
    writer.WriteLine("one");
    writer.Close();
    writer.Close();  // a second close does nothing
  }
  {
    TextWriter writer = TextWriter::Append("Labels");
    writer.WriteLine("two");
  }
  EXPECT_EQ(ReadBytes("LABELS"), "one\r\ntwo\r\n");
  auto reader = TextReader::Open("labels");
  EXPECT_EQ(Lines(*reader), (std::vector<std::string>{"one", "two"}));
}

using TextFileDeathTest = TextFileTest;

TEST_F(TextFileDeathTest, WriterThatCannotCreateEndsTheProgram) {
  // The statement runs in a child process, whose exit code and error output are compared.
  EXPECT_EXIT(TextWriter("NODIR/OUT.PRT"), ::testing::ExitedWithCode(2),
              "kesto: cannot create NODIR/OUT.PRT: No such file or directory");
}

TEST_F(TextFileDeathTest, DiskFullEndsTheProgram) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // /dev/full can be opened but refuses every write, so the failure has to be noticed while
  // writing or closing. Close stands inside the statement so that text still held in a buffer is
  // written there too.
  EXPECT_EXIT(
      {
        TextWriter writer("/dev/full");
        writer.WriteLine("x");
        writer.Close();
      },
      ::testing::ExitedWithCode(2), "kesto: cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace kesto::platform
