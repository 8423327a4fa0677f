// The QSL statistics texts and the outstanding-requests list.
#include "kesto/awards/qsl_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/idx.h"
#include "logbook/qsl_delta.h"
#include "kesto/awards/tests/award_log_fixture.h"

namespace kesto::awards {
namespace {

using namespace ::kesto::logbook;  // the QSL statistics file and its update

std::string TextAt(const std::vector<PlacedText>& texts, int row, int column) {
  for (const PlacedText& t : texts)
    if (t.row == row && t.column == column) return t.text;
  return "<none>";
}

// Each counter holds 100 plus its index, so a shown number names its source: 133/110 is w[33]
// contacts over w[10] cards. US cards start at 0, DX cards at 10, US contacts at 23 and DX
// contacts at 33, ten each with the unknown band last.
TEST(QslStatisticsTexts, EveryCounterInItsPlace) {
  QslCounters w{};
  for (int i = 0; i <= 42; ++i) w[i] = static_cast<std::int16_t>(100 + i);
  const auto texts = QslStatisticsTexts(w);
  EXPECT_EQ(TextAt(texts, 1, 5), "DX QSOs/QSLs");
  EXPECT_EQ(TextAt(texts, 1, 27), "US QSOs/QSLs");
  EXPECT_EQ(TextAt(texts, 1, 50), "Waiting for cards=121");
  EXPECT_EQ(TextAt(texts, 3, 50), "Requested cards=120");
  EXPECT_EQ(TextAt(texts, 3, 3), "160 meters=133/110");
  EXPECT_EQ(TextAt(texts, 3, 25), "160 meters=123/100");
  EXPECT_EQ(TextAt(texts, 5, 3), " 80 meters=134/111");
  EXPECT_EQ(TextAt(texts, 5, 25), " 80 meters=124/101");
  EXPECT_EQ(TextAt(texts, 11, 3), " 20 meters=137/114");
  EXPECT_EQ(TextAt(texts, 19, 25), " 10 meters=131/108");
  EXPECT_EQ(TextAt(texts, 21, 3), "   Unknown=142/119");
  EXPECT_EQ(TextAt(texts, 21, 25), "   Unknown=132/109");
  EXPECT_EQ(TextAt(texts, 6, 50), "Total DX QSOs=1375");  // 133..142
  EXPECT_EQ(TextAt(texts, 8, 50), "Total US QSOs=1275");  // 123..132
  EXPECT_EQ(TextAt(texts, 11, 50), "Total DX QSLs rcvd=1145");
  EXPECT_EQ(TextAt(texts, 13, 50), "Total US QSLs rcvd=1045");
  // Two headings, ten lines in each of the two columns, two card counts and four totals. Counter
  // 22 is not shown, and an extra text would break this count.
  EXPECT_EQ(texts.size(), 28u);
}

// A counter is 16 bits and ends at 32767, but ten of them can sum to far more, so the total needs
// a wider type. A negative counter is summed and shown as it is, not clamped to zero.
TEST(QslStatisticsTexts, TotalsPastSixteenBitsAreShownWhole) {
  QslCounters w{};
  for (int i = 33; i <= 41; ++i) w[i] = 30037;
  w[42] = 30042;  // 9 x 30037 + 30042 = 300375
  w[0] = -3;      // a card counter taken below zero by edits
  const auto texts = QslStatisticsTexts(w);
  EXPECT_EQ(TextAt(texts, 6, 50), "Total DX QSOs=300375");
  EXPECT_EQ(TextAt(texts, 13, 50), "Total US QSLs rcvd=-3");
}

TEST(QslStatisticsTexts, ZerosShowAsZero) {
  const auto texts = QslStatisticsTexts(QslCounters{});
  EXPECT_EQ(TextAt(texts, 1, 50), "Waiting for cards=0");
  EXPECT_EQ(TextAt(texts, 9, 3), " 30 meters=0/0");
  EXPECT_EQ(TextAt(texts, 8, 50), "Total US QSOs=0");
}

class QslFilesTest : public testing::AwardLogTest {};

TEST_F(QslFilesTest, AShortOrMissingCounterFileReadsAsZeros) {
  EXPECT_EQ(ReadQslCounters(), QslCounters{});  // missing: made, all zero
  // Three bytes are one and a half counters. 05 00 is 5 with the low byte first, and the lone 07
  // is taken as the low byte of the second, giving 7. The length argument keeps the zero byte in
  // the string.
  WriteFile("KESTO.QSL", std::string("\x05\x00\x07", 3));
  QslCounters expected{};
  expected[0] = 5;
  expected[1] = 7;
  EXPECT_EQ(ReadQslCounters(), expected);
}

class RequestsTest : public testing::AwardLogTest {
 protected:
  // The base set-up has to run first; the index is then created empty and left open in its slot
  // for Key().
  void SetUp() override {
    AwardLogTest::SetUp();
    index::IdxCreate("QSL.IDX", 0, kQslIndexSlot);
  }
  void Key(const char* call, std::int32_t record) { index::IdxAdd(call, record, kQslIndexSlot); }
  // Closes the index slot before the list is made, so a test adds its keys first and calls this
  // afterwards.
  std::vector<std::string> List() {
    index::IdxClose(kQslIndexSlot);
    return OutstandingRequests(log());
  }
};

// Lines follow the index, by call, and not the dates: 1995, 2000, 1996 in the expected list. A
// contact is outstanding while a wanted card has not been matched: "he wants" is settled by sent,
// "you want" by received. Thus G3AAA and JA1AA have keys but no line.
TEST_F(RequestsTest, OneLinePerKeyInCallOrder) {
  using logdata::kQslHeWants, logdata::kQslYouWant, logdata::kQslSent, logdata::kQslReceived;
  const std::int32_t w1 =
      Add({.call = "W1XYZ", .date = "031596", .qsl = kQslYouWant, .time = "0915"});
  const std::int32_t dl =
      Add({.call = "DL1ABC", .date = "123195", .qsl = kQslHeWants | kQslYouWant, .time = "2359"});
  Add({.call = "DL1ABC", .qsl = kQslHeWants});  // same call: the index names the first
  const std::int32_t settled = Add({.call = "G3AAA", .qsl = kQslHeWants | kQslSent});
  const std::int32_t received = Add({.call = "JA1AA", .qsl = kQslYouWant | kQslReceived});
  const std::int32_t he =
      Add({.call = "VK2AA", .date = "010100", .qsl = kQslHeWants, .time = "0001"});
  Key("W1XYZ", w1);
  Key("DL1ABC", dl);
  Key("G3AAA", settled);
  Key("JA1AA", received);
  Key("VK2AA", he);
  // An index can name records that hold no contact. Both such keys are passed over without a line
  // or an error.
  Key("ZZ0STALE", 999);  // past the end of the log
  Key("ZZ1CTRL", 1);     // the control record
  const std::vector<std::string> expected = {
      "12/31/95   23:59   DL1ABC       He wants QSL, You want QSL   ",
      "01/01/00   00:01   VK2AA        He wants QSL   ",
      "03/15/96   09:15   W1XYZ        You want QSL   ",
      ">>>>>>>>>>>>>>>>>>>>>>>>>>>>> End of requests <<<<<<<<<<<<<<<<<<<<<<<<<<<<<",
  };
  EXPECT_EQ(List(), expected);
}

TEST_F(RequestsTest, AnEmptyOrMissingIndexGivesTheEndLine) {
  EXPECT_EQ(List(), std::vector<std::string>{EndOfRequestsLine()});
  std::remove("QSL.IDX");
  // Called directly, as List() has already closed the slot above and the index file is now gone.
  EXPECT_EQ(OutstandingRequests(log()), std::vector<std::string>{EndOfRequestsLine()});
}

}  // namespace
}  // namespace kesto::awards
