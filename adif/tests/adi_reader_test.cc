/*
 * Runs AdiReader over short ADI texts and checks the header, the records and the fault it reports.
 * Well-formed texts go through Read, which drains the reader and flattens fields into strings that
 * can be compared whole. Broken texts are drained directly, and the fault is then checked for its
 * message, line and byte offset. A last test looks at the position stored in each record and at
 * the lookup of fields by name.
 */
#include "adif/adi_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::adif {
namespace {

// Each record as "NAME=value;" pairs, names as written.
std::vector<std::string> Read(std::string_view text, std::string* header = nullptr,
                              std::string* error = nullptr) {
  AdiReader reader(text);
  // One record serves all calls, so the expected lists also show that Next leaves no fields of the
  // previous record behind.
  AdiRecord record;
  std::vector<std::string> out;
  // Next returns false both at the end of the text and at a fault; error() tells the two apart.
  while (reader.Next(record)) {
    std::string r;
    for (const AdiField& f : record.fields)
      r += std::string(f.name) + "=" + std::string(f.value) + ";";
    out.push_back(r);
  }
  if (header) {
    header->clear();
    for (const AdiField& f : reader.header())
      *header += std::string(f.name) + "=" + std::string(f.value) + ";";
  }
  if (error) *error = reader.error() ? reader.error()->message : "";
  return out;
}

// A value is taken by its byte count, not by looking for the next tag: COMMENT:9 covers all of
// "a<b>c:d e", and NAME:5 covers four letters because the u with two dots takes two bytes. A
// record without fields is skipped, while a field of length 0 is kept with an empty value.
TEST(AdiReaderTest, ShapesOtherProgramsWrite) {
  struct Case {
    const char* what;
    std::string text;
    std::string header;
    std::vector<std::string> records;
  } cases[] = {
      {"header text and CR LF",
       "Made by a logger\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n<CALL:4>W1AW <QSO_DATE:8>20240101\r\n<EOR>"
       "\r\n",
       "ADIF_VER=3.1.4;",
       {"CALL=W1AW;QSO_DATE=20240101;"}},
      {"no header at all", "<call:4>K1AB<eor>\n<CALL:4>K2AB<EoR>\n", "",
       {"call=K1AB;", "CALL=K2AB;"}},
      {"a header without text", "<PROGRAMID:3>XYZ<eoh><CALL:2>G4<EOR>", "PROGRAMID=XYZ;",
       {"CALL=G4;"}},
      {"type indicators and a value holding < and >",
       "<EOH><COMMENT:9:S>a<b>c:d e<FREQ:6:N>14.074<EOR>", "", {"COMMENT=a<b>c:d e;FREQ=14.074;"}},
      {"a < in the header text is text", "Exported <by> me < here\n<EOH>\n<CALL:4>W1AW<EOR>\n", "",
       {"CALL=W1AW;"}},
      {"lengths count bytes", "<EOH><NAME:5>J\xC3\xBCrg<QTH:2>ab<EOR>", "",
       {"NAME=J\xC3\xBCrg;QTH=ab;"}},
      {"empty values, empty records and LoTW's end marker",
       "<EOH><EOR><CALL:4>W1AW<NAME:0><EOR>\n<APP_LoTW_EOF>\n", "", {"CALL=W1AW;NAME=;"}},
      {"only a header", "hello\n<ADIF_VER:5>3.1.4<EOH>\n", "ADIF_VER=3.1.4;", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string header, error;
    EXPECT_EQ(Read(c.text, &header, &error), c.records);
    EXPECT_EQ(header, c.header);
    // Matching records are not enough: a fault after the last good record would show up only here.
    EXPECT_EQ(error, "");
  }
}

TEST(AdiReaderTest, FaultsNameTheLineAndOffset) {
  struct Case {
    const char* what;
    // A std::string, so that the binary case can hold zero bytes by giving its length.
    std::string text;
    std::string message;  // a part of it
    long line;
    std::size_t offset;
  } cases[] = {
      {"empty file", "", "the file is empty", 1, 0},
      {"no ADIF data", "just some text\nwithout a tag\n", "no ADIF data", 1, 0},
      {"binary garbage", std::string("\x7f\x45\x4c\x46\x02\x01\x00\x00\xff\xfe<\x01\x02", 14),
       "no ADIF data", 1, 0},
      {"length past the end", "<EOH>\n<CALL:4>W1AW<EOR>\n<NAME:40>Fred<EOR>\n",
       "runs past the end", 3, 24},
      {"negative length", "<EOH>\n<CALL:-4>W1AW<EOR>\n", "not a number", 2, 6},
      {"a length of many digits", "<CALL:123456789012345678901234>W1AW<EOR>",
       "runs past the end", 1, 0},
      {"non-numeric length", "<EOH>\n<CALL:4>W1AW<EOR><NAME:x>Fred<EOR>", "not a number", 2, 23},
      {"truncated field", "<EOH>\n<CALL:4>W1AW<EOR>\n<CALL:4>K1AB<NAM", "cut off", 3, 36},
      {"truncated record", "<EOH>\n<CALL:4>W1AW<EOR>\r\n<CALL:4>K1AB<NAME:4>Fred",
       "no <EOR>", 3, 25},
      {"a tag without a length", "<EOH><CALL:4>W1AW<FOO><EOR>", "has no length", 1, 17},
      {"an <EOH> after a record", "<CALL:4>W1AW<EOR><EOH>", "after the header", 1, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdiReader reader(c.text);
    AdiRecord record;
    // The loop body is empty because good records may come before the fault.
    while (reader.Next(record)) {
    }
    // ASSERT ends the test here, since the checks below dereference the pointer.
    ASSERT_NE(reader.error(), nullptr);
    EXPECT_NE(reader.error()->message.find(c.message), std::string::npos)
        << reader.error()->message;
    EXPECT_EQ(reader.error()->line, c.line);
    EXPECT_EQ(reader.error()->offset, c.offset);
  }
}

TEST(AdiReaderTest, RecordsKnowTheirLineAndNamesMatchInAnyCase) {
  AdiReader reader("<EOH>\n\n<call:4>W1AW\n<Qso_Date:8>20240101<EOR>\r\n<CALL:2>G4<EOR>");
  AdiRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.line, 3);
  // The header tag takes 5 bytes and the two line ends 2, so the record's first tag is at 7.
  EXPECT_EQ(record.offset, 7u);
  ASSERT_NE(record.Find("QSO_DATE"), nullptr);
  EXPECT_EQ(record.Find("QSO_DATE")->value, "20240101");
  EXPECT_EQ(record.Find("NAME"), nullptr);
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.line, 5);
  EXPECT_FALSE(reader.Next(record));
  EXPECT_EQ(reader.error(), nullptr);
  EXPECT_EQ(reader.records(), 2);
}

}  // namespace
}  // namespace kesto::adif
