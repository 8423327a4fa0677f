// The licence file lines: the fields the book takes from EN, HD and AM in the
// published layouts, and the lines refused with their reason.
#include "callbook/uls_records.h"

#include <gtest/gtest.h>

#include "callbook/tests/uls_fixture.h"

namespace kesto::callbook {
namespace {

using testing::Am;
using testing::En;
using testing::Hd;

// Takes off the LF only. The CR that UlsLine writes stays, so the parsers are tested with the CR
// at the end of the line.
std::string Chomp(std::string line) {
  while (!line.empty() && (line.back() == '\n')) line.pop_back();
  return line;
}

// Each value sits at its own position in the line, so a field read one place off shows up here.
// The ZIP keeps all nine digits at this stage; it is cut to five only when the book entry is made.
TEST(UlsRecordsTest, EntityFieldsByPosition) {
  std::string line = Chomp(En("4711", "K1ABC", "Smith, John A", "John", "Smith", "12 Elm St",
                              "Newington", "CT", "061111234"));
  EnRecord en;
  ASSERT_EQ(ParseEn(line, en), "");
  EXPECT_EQ(en.usi, 4711u);
  EXPECT_EQ(en.call, "K1ABC");
  EXPECT_EQ(en.entity_type, "L");
  EXPECT_EQ(en.entity_name, "Smith, John A");
  EXPECT_EQ(en.first_name, "John");
  EXPECT_EQ(en.last_name, "Smith");
  EXPECT_EQ(en.street, "12 Elm St");
  EXPECT_EQ(en.city, "Newington");
  EXPECT_EQ(en.state, "CT");
  EXPECT_EQ(en.zip, "061111234");
  EXPECT_EQ(en.po_box, "");
}

TEST(UlsRecordsTest, HeaderStatusAndAmateurClass) {
  std::string hd_line = Chomp(Hd("12", "W1AW", "C"));
  HdRecord hd;
  ASSERT_EQ(ParseHd(hd_line, hd), "");
  EXPECT_EQ(hd.usi, 12u);
  EXPECT_EQ(hd.call, "W1AW");
  EXPECT_EQ(hd.status, 'C');
  AmRecord am;
  ASSERT_EQ(ParseAm(Chomp(Am("12", "W1AW", "E")), am), "");
  EXPECT_EQ(am.operator_class, 'E');
  // An empty class field parses without complaint and becomes a blank, which the import later
  // stores as empty text.
  ASSERT_EQ(ParseAm(Chomp(Am("13", "W1XX", "")), am), "");
  EXPECT_EQ(am.operator_class, ' ');
}

TEST(UlsRecordsTest, MalformedLinesSayWhy) {
  struct Case {
    std::string line;
    std::string why;
  };
  // The identifier and call sign cases are padded with empty fields to reach the 20 required, so
  // that the reason tested is the bad field and not the count. The ten-digit 1234567890 is refused
  // although it would fit in 32 bits. An empty line is an error to the parser itself, but the
  // import skips blank lines before parsing.
  const Case cases[] = {
      {"EN|1006|||K7CUT|L|L001006|Cut, Short|Short", "9 fields, at least 20 expected"},
      {"", "record type not EN"},
      {"HD|1|||W1AW|A", "record type not EN"},
      {"EN|12a4|||W1AW|L|||||||||||||||", "bad unique system identifier"},
      {"EN||||W1AW|L|||||||||||||||", "bad unique system identifier"},
      {"EN|1234567890|||W1AW|L|||||||||||||||", "bad unique system identifier"},
      {"EN|12||||L|||||||||||||||", "bad call sign"},
      {"EN|12|||W1 AW|L|||||||||||||||", "bad call sign"},
      {"EN|12|||W1AW\x01|L|||||||||||||||", "bad call sign"},
  };
  for (const Case& c : cases) {
    EnRecord en;
    EXPECT_EQ(ParseEn(c.line, en), c.why) << c.line;
  }
  // Six fields are the least for HD and AM because the status and the class stand in field 6.
  HdRecord hd;
  EXPECT_EQ(ParseHd("HD|1|||W1AW", hd), "5 fields, at least 6 expected");
  AmRecord am;
  EXPECT_EQ(ParseAm("AM|1|||W1AW", am), "5 fields, at least 6 expected");
}

TEST(UlsRecordsTest, CarriageReturnAndBlanksAroundFields) {
  HdRecord hd;
  // The status is the last field here, so the CR clings to it and must be taken off. Blanks around
  // the call are trimmed, whereas one inside it, as in "W1 AW", makes it a bad call sign.
  ASSERT_EQ(ParseHd("HD|77|||  N0CALL |A\r", hd), "");
  EXPECT_EQ(hd.call, "N0CALL");
  EXPECT_EQ(hd.status, 'A');
}

}  // namespace
}  // namespace kesto::callbook
