// QSL labels proposed from the offline call book of the FCC's licence files.
#include <gtest/gtest.h>

#include <string>

#include "callbook/book_file.h"
#include "callbook/tests/uls_fixture.h"
#include "callbook/uls_callbook.h"
#include "kesto/labels/label_proposal.h"
#include "logdata/log_record.h"
#include "tests/support/temp_dir.h"

namespace kesto::labels {
namespace {

namespace f = logdata::field;

class LabelCallBookTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // The import answers with an error text, so an empty string is success.
    ASSERT_EQ(callbook::testing::ImportSampleBook("l_amat.zip", "fcc.book"), "");
    std::string error;
    auto reader = callbook::BookReader::Open("fcc.book", &error);
    ASSERT_TRUE(reader) << error;
    book_.emplace(std::move(reader));
  }
  // Builds a contact with just call, name and QTH set, so a test can tell whether a line came from
  // the book or from the log.
  LabelLines For(const std::string& call, const std::string& name, const std::string& qth) {
    logdata::LogRecord r = logdata::EmptyContact();
    logdata::SetText(r, f::Call, call);
    logdata::SetText(r, f::Name, name);
    logdata::SetText(r, f::Qth, qth);
    return ProposeLabel(r, *book_);
  }
  // Optional because the book can be built only once SetUp has a reader to move into it.
  std::optional<callbook::UlsCallBook> book_;
};

TEST_F(LabelCallBookTest, TheFourLinesFromTheBook) {
  LabelLines lines = For("K1ABC", "Jack", "Somewhere");
  // The log's "Jack" and "Somewhere" give way to the book's data.
  EXPECT_EQ(lines.name, "John Smith - K1ABC");
  EXPECT_EQ(lines.address, "12 Elm St");
  EXPECT_EQ(lines.city_state, "Newington, Ct");
  EXPECT_EQ(lines.zip, "06111");
  EXPECT_EQ(LabelText(lines),
            "\r\nJohn Smith - K1ABC            \r\n12 Elm St                     \r\n"
            "Newington, Ct                 \r\n06111 \r\n\r\n\r\n\r\n");
  lines = For("KA9LAT", "", "");
  // 0x82 and 0xA4 are é and ñ in code page 437, one byte each, so they count as one character
  // towards the line width.
  EXPECT_EQ(lines.name, "Jos\x82 Mu\xA4oz - KA9LAT");
  EXPECT_EQ(lines.city_state, "Espa\xA4ola, Nm");
}

TEST_F(LabelCallBookTest, AMissingStreetAndACallNotInTheBook) {
  LabelLines lines = For("N2NOS", "Mary", "Albany");
  EXPECT_EQ(lines.name, "Mary Jones - N2NOS");
  // A missing street stays blank, since the log has no address to fall back on.
  EXPECT_EQ(lines.address, "");
  EXPECT_EQ(lines.city_state, "Albany, Ny");
  EXPECT_EQ(lines.zip, "12203");
  lines = For("W1OLD", "Old", "Hartford");
  EXPECT_EQ(lines.name, "Old - W1OLD");
  EXPECT_EQ(lines.address, "");
  // The log's QTH stands alone, without the comma and state that a book entry adds.
  EXPECT_EQ(lines.city_state, "Hartford");
  EXPECT_EQ(lines.zip, "");
}

}  // namespace
}  // namespace kesto::labels
