// The heading window driven through the headless terminal as an operator
// would: the look-ups of non-US and US calls, the fallbacks, the keys that
// scroll and the ones that ask again, Exit, the missing files; one
// whole-screen comparison.
#include "kesto/headings/beam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "logdata/heading_table.h"
#include "logdata/log_record.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"
#include "platform/forms/ui.h"
#include "tests/support/headless_kesto.h"
#include "tests/support/screen_file.h"

namespace kesto::headings {

using test_support::TopName;
namespace {

namespace key = platform::key;
using platform::HeadlessTerminal;

// A heading table of 35 lines, sorted as VANDRELL leaves it:
//   1 A6, 2-3 DL (two locations), 4-13 G0-G9, 14 JA1, 15 KH6, 16-24 VE1-VE9,
//   25-34 W0-W9, 35 ZS6.
std::vector<logdata::HeadingLine> TableLines() {
  std::vector<logdata::HeadingLine> lines = {
      {"A6", "United Arab Emirates", 36, 216, 7024, 11304},
      {"DL", "Fed. Rep. Of Germany", 48, 228, 3950, 6357},
      {"DL", "Germany, Bavaria", 50, 230, 4205, 6767},
      {"JA1", "Tokyo, Kanto", 332, 152, 6757, 10874},
      {"KH6", "Hawaii", 282, 102, 4904, 7892},
      {"ZS6", "Johannesburg, South Africa", 104, 284, 8036, 12932},
  };
  for (char d = '0'; d <= '9'; ++d) {
    lines.push_back({std::string("G") + d, "England", 49, 229, 3450, 5553});
    lines.push_back({std::string("W") + d, std::string("Call area ") + d, 270 + d - '0', 90,
                     100 * (d - '0'), 161 * (d - '0')});
    if (d != '0') lines.push_back({std::string("VE") + d, "Canada", 10, 190, 500, 805});
  }
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    return logdata::EncodeHeadingLine(a) < logdata::EncodeHeadingLine(b);
  });
  return lines;
}

// A window row as the window writes it.
std::string Row(const logdata::HeadingLine& line) {
  auto right = [](int v, std::size_t w) {
    std::string s = std::to_string(v);
    return std::string(w - s.size(), ' ') + s;
  };
  std::string prefix = line.prefix, location = line.location.substr(0, 21);
  prefix.resize(4, ' ');
  location.resize(21, ' ');
  return std::string(9, ' ') + prefix + std::string(5, ' ') + location + std::string(6, ' ') +
         right(line.forward, 3) + " " + right(line.reverse, 3) + "    " + right(line.miles, 5) +
         "  " + right(line.kilometres, 5);
}

class BeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lines_ = TableLines();
    ASSERT_EQ(lines_.size(), 35u);
    std::ofstream table("BEAMHEAD", std::ios::binary);
    for (const auto& line : lines_) table << logdata::EncodeHeadingLine(line);
    table.close();
    index::IdxCreate("BEAMHEAD.IDX", 0, index::kBeamheadIdxSlot);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i == 0 || lines_[i].prefix != lines_[i - 1].prefix) {
        index::IdxAdd(logdata::HeadingKey(lines_[i].prefix).c_str(),
                      static_cast<std::int32_t>(i + 1), index::kBeamheadIdxSlot);
      }
    }
    // A damaged index: this key points past the end of the table.
    index::IdxAdd("ZZ   ", 99, index::kBeamheadIdxSlot);
    index::IdxClose(index::kBeamheadIdxSlot);
  }

  HeadlessTerminal& term() { return headless_.terminal(); }
  session::Session& session() { return headless_.session(); }
  // The window's table row i (0-20) as shown: screen row 2 + i, without the
  // border column.
  static std::string ShownRow(HeadlessTerminal& t, int i) {
    std::string row = t.Row(2 + i).substr(1, 76);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  }
  // Asks for `call` in the question on top.
  HeadlessTerminal& AskFor(const char* call) { return term().Type(call).Alt('o'); }
  // The window from line `top` as it should be shown.
  void ExpectWindowFrom(HeadlessTerminal& t, std::int32_t top, const std::string& what) {
    for (int i = 0; i < 21; ++i) {
      const std::size_t n = static_cast<std::size_t>(top + i);
      EXPECT_EQ(ShownRow(t, i), n <= lines_.size() ? Row(lines_[n - 1]) : "")
          << what << ", row " << i;
    }
  }
  void Run() {
    Beam beam(session());
    beam.ShowModal();
  }

  test_support::HeadlessKesto headless_;
  std::vector<logdata::HeadingLine> lines_;
};

TEST_F(BeamTest, CallsFindTheirPrefixes) {
  const struct {
    const char* call;
    std::int32_t top;
  } cases[] = {
      {"dl1abc", 2},             // DL1A, DL1, then DL: the first of the two DL lines
      {"G3SXW", 7},              // G3S.., G3: the one-letter country by its call area
      {"n7xyz", 32},             // no N7 lines: W7XY, K7XY, then W7
      {"KH6ABC", 15},            // its own KH6 before any US fallback
      {"A61AB", 1},              // A6, not a US call area
      {"w1aw", 26},              // W1 itself
      {"VE3", 18},    {"B", 2},  // nothing for B: the nearest prefix that follows, DL
      {"ZZZZ9", 15},             // nothing follows: the last window
      {"ZY1", 15},               // the following key points past the table: the last window
  };
  for (const auto& c : cases) {
    term().Then([&](HeadlessTerminal&) { ASSERT_EQ(TopName(), "Beamask") << c.call; });
    AskFor(c.call).Then([&](HeadlessTerminal& t) { ExpectWindowFrom(t, c.top, c.call); });
    term().Key(key::kEscape);  // asks again
  }
  term().Key(key::kEscape);  // Exit
  Run();
}

TEST_F(BeamTest, TheEnteredCallIsInTheCurrentRecordAndUpperCasedForTheSearch) {
  Beam beam(session());
  AskFor("dl1abcdefghijk").Then([&](HeadlessTerminal&) {
    EXPECT_EQ(beam.search_text(), "DL1ABCDEFG");
    EXPECT_EQ(logdata::GetText(session().log.current(), logdata::field::Call), "dl1abcdefghij");
    EXPECT_EQ(beam.position(), 2);
  });
  term().Key(key::kEscape).Key(key::kEscape);
  beam.ShowModal();
  EXPECT_FALSE(beam.loaded());
}

TEST_F(BeamTest, ScrollKeysStayWithinTheTable) {
  AskFor("DL").Then([&](HeadlessTerminal& t) { ExpectWindowFrom(t, 2, "DL"); });
  const struct {
    int key;
    std::int32_t top;
  } steps[] = {
      {key::kUp, 1},        {key::kUp, 1},         // Up at the top stays there
      {key::kDown, 2},      {key::kPageDown, 15},  // never past last - 20
      {key::kPageDown, 15}, {key::kHome, 1},      {key::kEnd, 15},
      {key::kPageUp, 1},    {key::kDown, 2},
  };
  for (const auto& s : steps) {
    term().Key(s.key).Then(
        [&](HeadlessTerminal& t) { ExpectWindowFrom(t, s.top, "key " + std::to_string(s.key)); });
  }
  term().Key('x').Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Beamask"); });
  AskFor("ZS6").Then([&](HeadlessTerminal& t) { ExpectWindowFrom(t, 35, "ZS6"); });
  // A window past last - 20 after a look-up: Down leaves it, Up moves it.
  term().Key(key::kDown).Then([&](HeadlessTerminal& t) { ExpectWindowFrom(t, 35, "Down"); });
  term().Key(key::kUp).Then([&](HeadlessTerminal& t) { ExpectWindowFrom(t, 34, "Up"); });
  term().Key(key::kEnd).Then([&](HeadlessTerminal& t) { ExpectWindowFrom(t, 15, "End"); });
  term().Key(key::kEscape).Key(key::kEscape);
  Run();
}

TEST_F(BeamTest, AnEmptyCallIsAskedAgain) {
  term().Type("   ").Alt('o').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("You must enter a call sign"));
    EXPECT_TRUE(t.Shows("Antenna"));
  });
  term().Key(key::kEnter).Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Beamask"); });
  AskFor("JA1").Then([&](HeadlessTerminal& t) { ExpectWindowFrom(t, 14, "JA1"); });
  term().Key(key::kEscape).Key(key::kEscape);
  Run();
}

TEST_F(BeamTest, ExitClosesTheTableAndTheIndexSlot) {
  term().Key(key::kEscape);
  Run();
  EXPECT_EQ(index::IdxFirst(index::kBeamheadIdxSlot), -1) << "slot 2 is closed";
  EXPECT_EQ(session().form_state, session::form_state::kBeamaskExit);
  // The window opens afresh the next time.
  AskFor("W0").Then([&](HeadlessTerminal& t) { ExpectWindowFrom(t, 25, "W0"); });
  term().Key(key::kEscape).Key(key::kEscape);
  Run();
}

TEST_F(BeamTest, WithoutEitherFileTheWindowIsNotOpened) {
  for (const char* missing : {"BEAMHEAD.IDX", "BEAMHEAD"}) {
    const std::string kept = std::string(missing) + ".kept";
    std::filesystem::rename(missing, kept);
    platform::ClearToneLog();
    term().Then([&](HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows("You do not have the BEAMHEAD files!")) << missing;
    });
    term().Key(key::kEnter);
    ShowHeadingWindow(session());
    EXPECT_EQ(platform::ToneLog(), (std::vector<platform::Tone>{{800, 2}, {660, 2}}));
    std::filesystem::rename(kept, missing);
  }
  AskFor("KH6").Then([&](HeadlessTerminal& t) { ExpectWindowFrom(t, 15, "KH6"); });
  term().Key(key::kEscape).Key(key::kEscape);
  ShowHeadingWindow(session());
}

TEST_F(BeamTest, WholeScreen) {
  std::string asking, screen;
  term().Then([&](HeadlessTerminal& t) { asking = t.ScreenText(); });
  AskFor("DL1ABC").Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); });
  term().Key(key::kEscape).Key(key::kEscape);
  Run();
  // The window as it opens, the question on top; then from the first DL line.
  EXPECT_TRUE(test_support::ScreenMatchesFile(asking, "kesto/headings/tests/screens/beamask.txt"));
  EXPECT_TRUE(
      test_support::ScreenMatchesFile(screen, "kesto/headings/tests/screens/beam_dl1abc.txt"));
}

}  // namespace
}  // namespace kesto::headings
