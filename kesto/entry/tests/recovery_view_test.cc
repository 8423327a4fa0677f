// Recovery of deleted contacts and the view of one call's contacts, through
// the headless terminal on a log with its index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/entry/recovery.h"
#include "kesto/entry/tests/entry_fixture.h"
#include "kesto/entry/view_log.h"
#include "platform/terminal/input_event.h"

namespace kesto::entry {
namespace {

namespace key = platform::key;
namespace f = logdata::field;
using platform::HeadlessTerminal;

using RecoveryTest = EntryFixture;
using ViewLogTest = EntryFixture;

// The call shown in the contact form (under the question on top).
std::string ShownCall() {
  // The form is looked up by name because the recovery question lies above it, so the top of the
  // stack would be the wrong form.
  for (platform::Form* form : platform::Ui::Get().stack())
    if (form->name() == "RecShow") return form->Find("Callsign")->text();
  return "";
}

// The live W1BBB sits between two deleted W1 calls, and K1ZZZ and X1AAA sort before and after the
// prefix, so a walk that starts too early or runs too far would offer one of them.
TEST_F(RecoveryTest, PrefixWalksDeletedContactsAndSkipsLiveOnes) {
  std::int32_t a = Seed("W1AAA", "Ann", "", 255);
  std::int32_t b = Seed("W1BBB", "Bob", "", 0);
  std::int32_t c = Seed("W1CCC", "Cy", "", 255);
  std::int32_t k = Seed("K1ZZZ", "Kay", "", 255);
  std::int32_t x = Seed("X1AAA", "Xa", "", 255);
  std::vector<std::string> offered;
  auto note = [&](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Recover this record"));
    offered.push_back(ShownCall());
  };
  // The steps are only queued here and play once ShowModal runs. Yes goes to W1AAA and No to
  // W1CCC.
  term().Type("w1").Key(key::kTab).Then(note).Alt('y').Then(note).Alt('n');
  term().Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("No (more) deleted records found")); });
  // Enter dismisses the message; the recovery form is still open behind it and needs Escape.
  term().Key(key::kEnter).Key(key::kEscape);
  Recovery recovery(session());
  recovery.ShowModal();
  EXPECT_EQ(offered, (std::vector<std::string>{"W1AAA", "W1CCC"}));
  // Yes stores 32 in DelMark, not the 0 of a contact that was never deleted, while No leaves 255
  // in place.
  EXPECT_EQ(DelMarkOf(a), 32);
  EXPECT_EQ(DelMarkOf(b), 0);
  EXPECT_EQ(DelMarkOf(c), 255);
  EXPECT_EQ(DelMarkOf(k), 255);
  EXPECT_EQ(DelMarkOf(x), 255);
  // Undeleting changes DelMark and nothing else.
  EXPECT_EQ(StoredRecord(a).substr(0, 198),
            std::string("W1AAA\0", 6) + std::string(7, ' ') + StoredRecord(a).substr(13, 185));
  // The name field starts at byte 32. The explicit length 4 makes the comparison include the
  // closing zero byte.
  EXPECT_EQ(StoredRecord(a).substr(32, 4), std::string("Ann\0", 4));
}

// The two outcomes differ in what follows: W1 finds keys but no deleted contact, and the form
// stays open, while ZZ finds no key at all and its message ends the form.
TEST_F(RecoveryTest, NoDeletedContactsAndAPrefixPastTheLastKey) {
  Seed("W1BBB", "Bob");
  Seed("W1CCC", "Cy");
  term().Type("w1").Key(key::kTab).Then(
      [](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("No (more) deleted records found")); });
  // The form stays for another call: ZZ is after every key.
  term().Key(key::kEnter).Type("zz").Key(key::kTab).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("ZZ not found, press any key"));
  });
  term().Key(key::kEnter);
  Recovery recovery(session());
  recovery.ShowModal();
  // The message closed the form: the script is used up and nothing is left on screen.
  EXPECT_EQ(term().pending_steps(), 0u);
  EXPECT_FALSE(recovery.loaded());
  EXPECT_EQ(platform::Ui::Get().Top(), nullptr);
}

TEST_F(RecoveryTest, TheNotFoundMessageClosesOnAnyKey) {
  // Keys that a button would not take: a letter, Tab, a cursor key, Home, F1.
  const int keys[] = {'q', key::kTab, key::kDown, key::kHome, key::kF1, key::kBackspace};
  for (int k : keys) {
    SCOPED_TRACE(k);
    // Each round adds another W1AAA to the same log; ZZ still sorts after every key.
    Seed("W1AAA", "Al");
    term().Type("zz").Key(key::kTab).Then([](HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows("ZZ not found, press any key"));
    });
    term().Key(k);
    Recovery recovery(session());
    recovery.ShowModal();
    // No steps left means the message itself took the key; the script holds no further key to
    // close anything with.
    EXPECT_EQ(term().pending_steps(), 0u);
    EXPECT_FALSE(recovery.loaded());
    EXPECT_EQ(platform::Ui::Get().Top(), nullptr);
  }
}

// Leaving the empty call box is enough to end the form, with no message to dismiss.
TEST_F(RecoveryTest, EmptyCallClosesTheForm) {
  term().Key(key::kTab);
  Recovery recovery(session());
  recovery.ShowModal();
  EXPECT_FALSE(recovery.loaded());
}

TEST_F(ViewLogTest, ThreeContactsEscOnTheSecond) {
  Seed("W1XYZ", "Ann");
  Seed("W1XYZ", "Bob");
  Seed("W1XYZ", "Cy");
  Seed("W2AAA", "Dan");
  std::vector<std::string> shown;
  auto note = [&](HeadlessTerminal&) {
    shown.push_back(platform::Ui::Get().Top()->Find("UserName")->text());
  };
  // Tab asks for the next contact, and Escape on Bob ends the view before Ann is reached.
  term().Then(note).Key(key::kTab).Then(note).Key(key::kEscape);
  // ViewLog takes its call from the current record. Seed overwrites that record, so the call has
  // to be set after the last Seed.
  logdata::SetText(session().log.current(), f::Call, "W1XYZ");
  ViewLog(session());
  EXPECT_EQ(shown, (std::vector<std::string>{"Cy", "Bob"}));  // latest first
  EXPECT_EQ(session().form_state, 99);
}

// The second Tab moves past Ann to the key of W2AAA. That key belongs to another call, and this is
// what brings up the end message.
TEST_F(ViewLogTest, AllContactsThenTheEndMessage) {
  Seed("W1XYZ", "Ann");
  Seed("W1XYZ", "Bob");
  Seed("W2AAA", "Dan");
  term().Key(key::kTab).Key(key::kTab).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("End of log entries"));
    EXPECT_TRUE(t.Shows("View log"));
  });
  term().Key(key::kEnter);
  logdata::SetText(session().log.current(), f::Call, "W1XYZ");
  ViewLog(session());
}

// With no key after the last W1XYZ there is no message to dismiss. Seeding a later call here would
// bring up the end message and leave the script one key short.
TEST_F(ViewLogTest, LastKeyOfTheIndexEndsSilently) {
  Seed("W1XYZ", "Ann");
  Seed("W1XYZ", "Bob");
  term().Key(key::kTab).Key(key::kTab);
  logdata::SetText(session().log.current(), f::Call, "W1XYZ");
  ViewLog(session());
  // State 3 is what the last Tab left behind.
  EXPECT_EQ(session().form_state, 3);
}

// K9ZZZ sorts before the only key, so the index still has an entry after it, and that entry must
// not be taken for a match.
TEST_F(ViewLogTest, UnknownCall) {
  Seed("W1XYZ", "Ann");
  term()
      .Then([](HeadlessTerminal& t) {
        EXPECT_TRUE(t.Shows("Call sign not found"));
        EXPECT_TRUE(t.Shows("View log records"));
      })
      .Key(key::kEnter);
  logdata::SetText(session().log.current(), f::Call, "K9ZZZ");
  ViewLog(session());
}

// Neither wait reaches six seconds alone, but 4000 + 2500 = 6500 ms does. A count restarted for
// each contact would stand at 2500 ms and leave the second one open.
TEST_F(ViewLogTest, TheTimerEndsTheViewAfterSixSecondsInAll) {
  Seed("W1XYZ", "Ann");
  Seed("W1XYZ", "Bob");
  Seed("W1XYZ", "Cy");
  std::vector<std::string> shown;
  auto note = [&](HeadlessTerminal&) {
    shown.push_back(platform::Ui::Get().Top()->Find("UserName")->text());
  };
  // Four seconds on the first, then the count goes on on the second.
  term().Then(note).Advance(4000).Key(key::kTab).Then(note).Advance(2500);
  logdata::SetText(session().log.current(), f::Call, "W1XYZ");
  ViewLog(session());
  EXPECT_EQ(shown, (std::vector<std::string>{"Cy", "Bob"}));
  // Running out of time leaves the same state as Escape.
  EXPECT_EQ(session().form_state, 99);
}

}  // namespace
}  // namespace kesto::entry
