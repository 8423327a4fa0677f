// KESTO.ADD's bytes, written out by hand, and its refusals.
#include "logbook/add_intent.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kesto::logbook {
namespace {

using ::testing::HasSubstr;

// 32-bit FNV-1a over the first n bytes, worked out here apart from the encoder so that the
// expected check sum does not come from the code under test.
std::uint32_t Fnv(const std::vector<std::uint8_t>& bytes, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

TEST(AddIntentTest, TheRecordIsLaidOutAsDocumented) {
  AddIntent intent;
  intent.state = AddIntent::State::kAdding;
  intent.first_record = 0x0102;  // 257 records of 200 bytes before it
  intent.log_length = 257 * 200;
  intent.counters[0] = 3;
  // A negative counter shows that the sign survives the round trip.
  intent.counters[21] = -2;
  std::vector<std::uint8_t> expected(540, 0);
  const std::string tag = "KESTOADD";
  std::copy(tag.begin(), tag.end(), expected.begin());
  expected[8] = 1;
  expected[12] = 0x02;
  expected[13] = 0x01;
  const std::uint32_t length = 257 * 200;  // 0x0000C8C8
  expected[16] = length & 0xFF;
  expected[17] = (length >> 8) & 0xFF;
  expected[24 + 0] = 3;
  // Counter 21 starts at 24 + 2 * 21 = 66, and -2 is 0xFFFE, so the low byte FE comes first.
  expected[24 + 42] = 0xFE;
  expected[24 + 43] = 0xFF;
  // The sum covers the 24 header bytes and the 512 counter bytes, 536 in all, and fills the last
  // four, low byte first.
  const std::uint32_t sum = Fnv(expected, 536);
  for (int i = 0; i < 4; ++i) expected[536 + i] = (sum >> (8 * i)) & 0xFF;

  const auto bytes = EncodeAddIntent(intent);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
  std::string why;
  const auto decoded = DecodeAddIntent(bytes, &why);
  ASSERT_TRUE(decoded) << why;
  EXPECT_EQ(decoded->state, AddIntent::State::kAdding);
  EXPECT_EQ(decoded->first_record, 0x0102);
  EXPECT_EQ(decoded->log_length, 257 * 200);
  EXPECT_EQ(decoded->counters, intent.counters);
}

TEST(AddIntentTest, DamagedRecordsAreRefusedWithAReason) {
  AddIntent intent;
  intent.state = AddIntent::State::kUndo;
  intent.first_record = 3;
  intent.log_length = 400;
  const auto good = EncodeAddIntent(intent);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "540"});
  auto flipped = std::vector<std::uint8_t>(good.begin(), good.end());
  // Byte 100 lies in the counters, (100 - 24) / 2 = counter 38. The stored sum is left as it was
  // and no longer matches.
  flipped[100] ^= 1;
  cases.push_back({"a changed counter", flipped, "check sum"});
  auto tag = std::vector<std::uint8_t>(good.begin(), good.end());
  // The sum no longer matches here either, yet the reason has to name the tag.
  tag[0] = 'k';
  cases.push_back({"another tag", tag, "KESTOADD"});
  // These are encoded afresh with a matching sum, so only the field checks can refuse them: state
  // 3; record 4, which needs 600 bytes before it; 450, no multiple of 200; and record 1, the
  // control record's place.
  for (auto [state, first, length] : {std::tuple{3, 3, 400}, std::tuple{1, 4, 400},
                                      std::tuple{1, 3, 450}, std::tuple{1, 1, 0}}) {
    AddIntent odd;
    odd.state = static_cast<AddIntent::State>(state);
    odd.first_record = first;
    odd.log_length = length;
    const auto bytes = EncodeAddIntent(odd);
    cases.push_back({"odd fields", std::vector<std::uint8_t>(bytes.begin(), bytes.end()), ""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(DecodeAddIntent(c.bytes, &why));
    EXPECT_THAT(why, HasSubstr(c.reason));
    EXPECT_FALSE(why.empty());
  }
  // An empty file is a done intent.
  const auto empty = DecodeAddIntent({}, nullptr);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->state, AddIntent::State::kDone);
}

}  // namespace
}  // namespace kesto::logbook
