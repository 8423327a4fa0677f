/*
 * Checks that the process-wide call book reports itself absent by default, answers through an
 * installed one, and becomes absent again when null is set.
 */
#include "platform/callbook.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::platform {
namespace {

class FakeCallBook : public CallBook {
 public:
  bool Present() const override { return true; }
  bool Lookup(std::string_view call, Reply& reply) override {
    // Blanks go in first, so a short call is padded; the test sees this as the space after "W1AW".
    reply.fill(' ');
    for (std::size_t i = 0; i < call.size() && i < reply.size(); ++i) reply[i] = call[i];
    return call == "W1AW";
  }
};

TEST(CallBookTest, AbsentUnlessOneIsInstalled) {
  CallBook::Reply reply;
  // A nonzero filler proves that the failed lookup cleared the reply.
  reply.fill(0x55);
  EXPECT_FALSE(GetCallBook().Present());
  EXPECT_FALSE(GetCallBook().Lookup("W1AW", reply));
  EXPECT_EQ(reply[0], 0) << "an absent service leaves no stale reply";

  FakeCallBook fake;
  SetCallBook(&fake);
  EXPECT_TRUE(GetCallBook().Present());
  EXPECT_TRUE(GetCallBook().Lookup("W1AW", reply));
  EXPECT_EQ(std::string(reply.begin(), reply.begin() + 5), "W1AW ");

  // Also unhooks the local fake before it goes out of scope.
  SetCallBook(nullptr);
  EXPECT_FALSE(GetCallBook().Present());
}

}  // namespace
}  // namespace kesto::platform
