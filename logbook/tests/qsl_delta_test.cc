// QslDelta against KESTO.QSL and QSL.IDX on disk: the counters are read back
// from the file after each change, and the index is walked.
#include "logbook/qsl_delta.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "index/idx.h"
#include "logbook/band_table.h"
#include "logbook/qsl_stats_file.h"
#include "platform/terminal/headless_session.h"

namespace kesto::logbook {
namespace {

using logdata::field::Call;
using logdata::field::Freq;

// The QSL bits are not set here: the tests pass old and new bits to the delta as arguments.
logdata::LogRecord Contact(const std::string& call, const std::string& freq) {
  logdata::LogRecord r = logdata::EmptyContact();
  logdata::SetText(r, Call, call);
  logdata::SetText(r, Freq, freq);
  return r;
}

// The entries of QSL.IDX as "CALL=record", in key order.
std::vector<std::string> QslIndexEntries() {
  // The index is opened and closed within the call, leaving the slot free for the next change. The
  // walk ends at -1, which an empty index gives at once.
  std::vector<std::string> out;
  index::IdxOpen("QSL.IDX", 0, kQslIndexSlot);
  for (std::int32_t r = index::IdxFirst(kQslIndexSlot); r != -1; r = index::IdxNext(kQslIndexSlot))
    out.push_back(std::string(index::IdxCurrentKey(kQslIndexSlot)) + "=" + std::to_string(r));
  index::IdxClose(kQslIndexSlot);
  return out;
}

class QslDeltaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Created without duplicates, so a call has at most one entry. KESTO.QSL is not made here; the
    // first read of it gives zeros.
    index::IdxCreate("QSL.IDX", 0, kQslIndexSlot);
    index::IdxClose(kQslIndexSlot);
  }
  platform::HeadlessSession session_;
};

// Half a kHz past an edge is already outside: 14350 is band 5 but 14350.5 is 0, the same index as
// 50000 and 0.
TEST(BandIndex, BothEndsOfEachBandAreInside) {
  struct Case {
    double khz;
    int band;
  } cases[] = {{1799.9, 0}, {1800, 1},  {2000, 1},  {3500, 2},    {7300, 3},  {10100, 4},
               {10150, 4},  {14070, 5}, {14350, 5}, {14350.5, 0}, {18068, 6}, {21450, 7},
               {24990, 8},  {28000, 9}, {29700, 9}, {50000, 0},   {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(BandIndex(c.khz), c.band) << c.khz;
}

// Counter n takes bytes 2n and 2n + 1. Counter 21 holds 0x1234, so byte 42 is 0x34 and byte 43 is
// 0x12; -2 in counter 42 is 0xFFFE.
TEST(QslCounters, EncodeAndDecodeAreLittleEndianSigned) {
  QslCounters c{};
  c[0] = 1;
  c[21] = 0x1234;
  c[42] = -2;
  auto bytes = EncodeQslCounters(c);
  std::array<std::uint8_t, 512> expected{};
  expected[0] = 0x01;
  expected[42] = 0x34;
  expected[43] = 0x12;
  expected[84] = 0xFE;
  expected[85] = 0xFF;
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(DecodeQslCounters(bytes), c);
}

// 14070 is band 5, slot 4, so the DX contact counts in w33 + 4 = w37 and its card in w10 + 4 =
// w14.
TEST_F(QslDeltaTest, NewDxContactWantingACardThenTheCardArrives) {
  logdata::LogRecord dl = Contact("DL1ABC", "14070.00");
  QslDelta(dl, 7, 0, logdata::kQslYouWant, true);
  QslCounters c = ReadQslCounters();
  EXPECT_EQ(c[37], 1);
  EXPECT_EQ(c[21], 1);
  EXPECT_EQ(QslIndexEntries(), std::vector<std::string>{"DL1ABC=7"});

  // With new_contact false, w37 stays at 1. The awaited count drops, and with no request left open
  // the index entry is removed.
  QslDelta(dl, 7, logdata::kQslYouWant, logdata::kQslYouWant | logdata::kQslReceived, false);
  c = ReadQslCounters();
  EXPECT_EQ(c[14], 1);
  EXPECT_EQ(c[21], 0);
  EXPECT_EQ(c[37], 1);
  EXPECT_TRUE(QslIndexEntries().empty());
  // The remaining counters must be untouched, which catches a count in the wrong band or group.
  for (int i = 0; i < kQslCounterCount; ++i) {
    if (i == 14 || i == 37) continue;
    EXPECT_EQ(c[i], 0) << "w" << i;
  }

  // The file itself: w14 at offset 28, w37 at offset 74, 512 bytes in all.
  std::ifstream in("KESTO.QSL", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 512u);
  EXPECT_EQ(bytes[28], 1);
  EXPECT_EQ(bytes[74], 1);
}

TEST_F(QslDeltaTest, SentQslOnARequestedCardAndBackAgain) {
  logdata::LogRecord w = Contact("W1AW", "7040");
  QslDelta(w, 2, 0, logdata::kQslHeWants, true);
  EXPECT_EQ(ReadQslCounters()[20], 1);
  EXPECT_EQ(ReadQslCounters()[23 + 2], 1);  // US, 40 m
  QslDelta(w, 2, logdata::kQslHeWants, logdata::kQslHeWants | logdata::kQslSent, false);
  EXPECT_EQ(ReadQslCounters()[20], 0);
  // Clearing Sent opens the request again, so both the counter and the entry for record 2 have to
  // come back.
  QslDelta(w, 2, logdata::kQslHeWants | logdata::kQslSent, logdata::kQslHeWants, false);
  EXPECT_EQ(ReadQslCounters()[20], 1);
  EXPECT_EQ(QslIndexEntries(), std::vector<std::string>{"W1AW=2"});
}

// The old bits claim two open requests while the file still holds zeros; a plain subtraction would
// leave -1 in both.
TEST_F(QslDeltaTest, RequestCountersStopAtZero) {
  logdata::LogRecord w = Contact("K1ABC", "3550");
  QslDelta(w, 2, logdata::kQslHeWants | logdata::kQslYouWant, 0, false);
  QslCounters c = ReadQslCounters();
  EXPECT_EQ(c[20], 0);
  EXPECT_EQ(c[21], 0);
}

// The first letter alone decides: A45XR and AP2AA count as US for their A. An empty frequency goes
// to other, and 14350.9 is cut to 14350, so it counts in band 5, slot 4.
TEST_F(QslDeltaTest, UsOrDxByTheFirstLetterAndBandOther) {
  struct Case {
    const char* call;
    const char* freq;
    int counter;
  } cases[] = {
      {"A45XR", "21010", 23 + 6},   {"AP2AA", "28400", 23 + 8}, {"N5XX", "1830", 23 + 0},
      {"WA1X", "50100", 23 + 9},    {"G3ABC", "10120", 33 + 3}, {"JA1XY", "", 33 + 9},
      {"VK2AB", "14350.9", 33 + 4},  // a whole kHz counts the contact
  };
  for (const Case& k : cases) {
    // The counters carry over from row to row, so differences are compared, not values.
    QslCounters before = ReadQslCounters();
    QslDelta(Contact(k.call, k.freq), 5, 0, 0, true);
    QslCounters after = ReadQslCounters();
    for (int i = 0; i < kQslCounterCount; ++i) {
      EXPECT_EQ(after[i] - before[i], i == k.counter ? 1 : 0) << k.call << " w" << i;
    }
  }
}

// The index refuses the second DL1ABC and keeps record 3, but the counters count both contacts.
TEST_F(QslDeltaTest, TwoOutstandingContactsOfOneCallKeepTheFirstEntry) {
  QslDelta(Contact("DL1ABC", "14070"), 3, 0, logdata::kQslHeWants, true);
  QslDelta(Contact("DL1ABC", "7010"), 9, 0, logdata::kQslYouWant, true);
  EXPECT_EQ(QslIndexEntries(), std::vector<std::string>{"DL1ABC=3"});
  QslCounters c = ReadQslCounters();
  EXPECT_EQ(c[20], 1);
  EXPECT_EQ(c[21], 1);
}

// One more on a 16-bit 32767 would wrap to -32768.
TEST_F(QslDeltaTest, ContactCountsStopAtTheLargest16BitValue) {
  QslCounters c{};
  c[37] = 32767;
  ApplyQslDelta(c, Contact("DL1ABC", "14070"), 0, 0, true);
  EXPECT_EQ(c[37], 32767);
}

// One save may change several bits (the add form with both Y and R pressed,
// a browse edit): the request counters move by whether a request is open
// before and after, never twice for one contact.
TEST(ApplyQslDelta, SeveralBitsChangedInOneSave) {
  using logdata::kQslHeWants;
  using logdata::kQslReceived;
  using logdata::kQslSent;
  using logdata::kQslYouWant;
  // Wants changed to Sent alone flips two bits, each of which would close the request, yet w20
  // falls by one. The card counter has no floor at zero: w14 starts at 0 and is expected to reach
  // -1.
  struct Case {
    std::uint8_t old_bits, new_bits;
    int requested, awaited, dx_cards;  // changes of w20, w21 and the 20 m DX card counter w14
  } cases[] = {
      {0, kQslYouWant | kQslReceived, 0, 0, 1},
      {0, kQslHeWants | kQslSent, 0, 0, 0},
      {kQslHeWants, kQslSent, -1, 0, 0},
      {kQslHeWants | kQslSent, 0, 0, 0, 0},
      {kQslReceived, kQslYouWant, 0, 1, -1},
      {kQslYouWant | kQslReceived, 0, 0, 0, -1},
      {kQslHeWants | kQslYouWant, kQslSent | kQslReceived, -1, -1, 1},
      // One bit at a time, as in the steps of each bit.
      {0, kQslHeWants, 1, 0, 0},
      {kQslHeWants, kQslHeWants | kQslSent, -1, 0, 0},
      {kQslYouWant, kQslYouWant | kQslReceived, 0, -1, 1},
      {kQslYouWant | kQslReceived, kQslYouWant, 0, 1, -1},
  };
  for (const Case& k : cases) {
    QslCounters c{};
    // Starting at 5 lets a fall by one, or wrongly by two, show instead of stopping at zero.
    c[kQslRequested] = 5;
    c[kQslAwaited] = 5;
    ApplyQslDelta(c, Contact("DL1ABC", "14070"), k.old_bits, k.new_bits, false);
    EXPECT_EQ(c[kQslRequested] - 5, k.requested) << int(k.old_bits) << "->" << int(k.new_bits);
    EXPECT_EQ(c[kQslAwaited] - 5, k.awaited) << int(k.old_bits) << "->" << int(k.new_bits);
    EXPECT_EQ(c[14], k.dx_cards) << int(k.old_bits) << "->" << int(k.new_bits);
  }
}

}  // namespace
}  // namespace kesto::logbook
