/*
 * Checks how a typed call sign becomes the fixed six-character form, and how that form is tested
 * for blanks and shown.
 */
#include "vandrell/user_call.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kesto::vandrell {
namespace {

// Longer input is cut and shorter input padded; input of nothing but spaces gives no call at all,
// not a blank one.
TEST(UserCallFromTypedTest, UpperCasesAndFitsToSixCharacters) {
  const struct {
    const char* typed;
    std::optional<std::string> call;
  } cases[] = {
      {"abcdefgh", "ABCDEF"}, {"w1aw", "W1AW  "}, {"DL1ABC", "DL1ABC"},
      {"k9x   ", "K9X   "},   {"", std::nullopt}, {"    ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserCallFromTyped(c.typed), c.call) << "typed \"" << c.typed << "\"";
  }
}

TEST(UserCallTest, BlankAndShownForms) {
  EXPECT_TRUE(UserCallIsBlank("      "));
  EXPECT_FALSE(UserCallIsBlank("W1AW  "));
  EXPECT_EQ(UserCallShown("W1AW  "), "W1AW");
}

}  // namespace
}  // namespace kesto::vandrell
