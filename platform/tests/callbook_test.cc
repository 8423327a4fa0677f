/*
 * Checks the installed call book and the decoding of its replies. The first test swaps the book
 * behind GetCallBook with SetCallBook and ends with none installed; the second hands its own book
 * straight to LookUpCall and relies on GetCallBook being absent again.
 */
#include "platform/devices/callbook.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::platform {
namespace {

class FakeCallBook : public CallBook {
 public:
  bool Present() const override { return true; }
  bool Lookup(std::string_view call, Reply& reply) override {
    reply.fill(' ');
    for (std::size_t i = 0; i < call.size() && i < reply.size(); ++i) reply[i] = call[i];
    return call == "W1AW";
  }
};

TEST(CallBookTest, AbsentUnlessOneIsInstalled) {
  CallBook::Reply reply;
  // A filler other than 0, so the 0 found below must have been written by the failed lookup.
  reply.fill(0x55);
  EXPECT_FALSE(GetCallBook().Present());
  EXPECT_FALSE(GetCallBook().Lookup("W1AW", reply));
  EXPECT_EQ(reply[0], 0) << "an absent service leaves no stale reply";

  FakeCallBook fake;
  SetCallBook(&fake);
  EXPECT_TRUE(GetCallBook().Present());
  EXPECT_TRUE(GetCallBook().Lookup("W1AW", reply));
  EXPECT_EQ(std::string(reply.begin(), reply.begin() + 5), "W1AW ");

  // The fake is a local of this test, so it must be uninstalled before it goes out of scope.
  SetCallBook(nullptr);
  EXPECT_FALSE(GetCallBook().Present());
}

// A reply laid out by hand: each field ends at its 0 byte, a full field at
// its size, and a reply whose first byte is not 0 is "not found".
TEST(CallBookTest, TheReplyIsDecodedFieldByField) {
  class ReplyBook : public CallBook {
   public:
    bool Present() const override { return true; }
    bool Lookup(std::string_view call, Reply& reply) override {
      // With x in every unused byte, a field read past its 0 byte would show it.
      reply.fill('x');
      // Lookup returns true for every call here, so only this byte tells W1AW from K1ABC.
      reply[0] = call == "W1AW" ? 0 : 'N';
      auto put = [&](std::size_t at, std::string_view text, bool nul) {
        for (std::size_t i = 0; i < text.size(); ++i) reply[at + i] = text[i];
        if (nul) reply[at + text.size()] = 0;
      };
      put(49, "MAXIM", true);
      put(70, "HIRAM PERCY", true);
      put(84, "225 MAIN STREET", true);
      put(120, "NEWINGTON", true);
      // Bytes 141 to 143 are all used and the zip starts at 144, so only the field's size ends it.
      put(141, "CT ", false);  // full: no 0 byte
      put(144, "06111", true);
      return true;
    }
  } book;
  const std::optional<CallBookEntry> entry = LookUpCall(book, "W1AW");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->surname, "MAXIM");
  EXPECT_EQ(entry->given_name, "HIRAM PERCY");
  EXPECT_EQ(entry->street, "225 MAIN STREET");
  EXPECT_EQ(entry->city, "NEWINGTON");
  EXPECT_EQ(entry->state, "CT ");
  EXPECT_EQ(entry->zip, "06111");
  EXPECT_FALSE(LookUpCall(book, "K1ABC").has_value());
  EXPECT_FALSE(LookUpCall(GetCallBook(), "W1AW").has_value());  // absent
}

}  // namespace
}  // namespace kesto::platform
