// The screen colour form through the headless terminal: cycling a colour, the
// save into the control record, No restoring the stored colours, and entries
// stored as "not set" (255).
#include "kesto/shell/scr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/entry/tests/entry_fixture.h"
#include "logdata/control_record.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/input_event.h"

namespace kesto::shell {
namespace {

using platform::HeadlessTerminal;

// The table a new log gets, entries 0 to 19 (-1 = not set).
const std::vector<int> kNewLogTable = {4, 11, 0, -1, 14, 0,  7, 0,  10, 7,
                                       0, 0,  7, 10, 0,  -1, 4, 15, 0,  7};

class ScrTest : public entry::EntryFixture {
 protected:
  void SetUp() override {
    EntryFixture::SetUp();
    StartWithStoredColours();
  }
  // As start-up does: the stored table on screen and in the colour array.
  void StartWithStoredColours() {
    platform::ResetElementColours();
    ApplyStoredColours(session());
  }
  static std::vector<int> Elements() {
    std::vector<int> out;
    for (int i = 0; i < platform::kColourElementCount; ++i)
      out.push_back(platform::ElementColour(i));
    return out;
  }
  // The stored colour area, bytes 92 to 119 of record 1.
  static std::string StoredColourArea() { return StoredRecord(1).substr(92, 28); }
  void RunScr() {
    Scr scr(session());
    scr.ShowModal();
    EXPECT_FALSE(scr.loaded());
    EXPECT_EQ(term().pending_steps(), 0u);
  }
};

TEST_F(ScrTest, SixteenPressesBringAColourBackToWhereItStarted) {
  std::vector<int> seen;
  auto note = [&](HeadlessTerminal&) { seen.push_back(platform::ElementColour(1)); };
  term().Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows(" Screen change "));
    EXPECT_TRUE(t.Shows("Click button or press ALT and hi-lighted character"));  // A has the focus
  });
  for (int i = 0; i < 16; ++i) term().Alt('a').Then(note);
  term().Alt('z').Alt('n');
  RunScr();
  ASSERT_EQ(seen.size(), 16u);
  EXPECT_EQ(seen[0], 12);
  EXPECT_EQ(seen[3], 15);
  EXPECT_EQ(seen[4], 0);  // past 15 the cycle starts again
  EXPECT_EQ(seen[15], 11);
}

TEST_F(ScrTest, NoRestoresExactlyTheStoredColours) {
  const std::string before = StoredColourArea();
  std::vector<int> changed;
  term().Alt('a').Alt('b').Alt('c').Alt('d').Alt('e').Alt('f').Alt('h').Alt('i').Alt('j');
  term().Then([&](HeadlessTerminal&) { changed = Elements(); });
  term().Alt('z').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Do you want to save your color changes?"));
    EXPECT_TRUE(t.Shows("Screen colors"));
  });
  term().Alt('n');
  RunScr();
  EXPECT_NE(changed, Elements());
  EXPECT_EQ(Elements(), std::vector<int>(kNewLogTable.begin(), kNewLogTable.begin() + 18));
  EXPECT_EQ(StoredColourArea(), before);
}

TEST_F(ScrTest, YesSavesEveryElementAndBothFormColours) {
  const std::string before = StoredRecord(1);
  // Border background 11 -> 12, border foreground 0 -> 1, access letter 4 ->
  // 5, window background 7 -> 8 -> 9.
  term().Alt('a').Alt('b').Alt('h').Alt('g').Alt('g').Alt('z').Alt('y');
  RunScr();
  std::vector<int> expected = kNewLogTable;
  expected[1] = 12;
  expected[2] = 1;
  expected[0] = 5;
  expected[19] = 9;
  std::string stored = StoredRecord(1);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(static_cast<std::uint8_t>(stored[92 + i]), expected[i] < 0 ? 255 : expected[i]) << i;
  // Nothing else of the control record moves.
  EXPECT_EQ(stored.substr(0, 92), before.substr(0, 92));
  EXPECT_EQ(stored.substr(112), before.substr(112));
  // A later start applies the saved table.
  StartWithStoredColours();
  EXPECT_EQ(platform::ElementColour(1), 12);
  EXPECT_EQ(session().colours[session::kFormBackColour], 9);
}

TEST_F(ScrTest, EntriesStoredAsNotSetRoundTripAndStartTheCycleAtZero) {
  logdata::LogFile& log = session().log;
  log.ReadRecord(1);
  for (int i = 0; i < 20; ++i) logdata::SetColourEntry(log.current(), i, -1);
  log.WriteControlRecord();
  StartWithStoredColours();
  for (int i = 0; i < platform::kColourElementCount; ++i) EXPECT_EQ(platform::ElementColour(i), -1);
  EXPECT_EQ(session().colours[session::kFormBackColour], -1);

  // Unchanged, every entry is saved back as 255.
  term().Alt('z').Alt('y');
  RunScr();
  EXPECT_EQ(StoredRecord(1).substr(92, 20), std::string(20, '\xff'));

  // A colour button on an entry that is not set starts at 0.
  term().Alt('e').Alt('z').Alt('y');
  RunScr();
  std::string stored = StoredRecord(1);
  EXPECT_EQ(static_cast<std::uint8_t>(stored[92 + 16]), 0);
  EXPECT_EQ(static_cast<std::uint8_t>(stored[92 + 17]), 255);
}

}  // namespace
}  // namespace kesto::shell
