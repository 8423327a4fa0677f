// The cluster window through the headless terminal: the marks against a
// hand-made log and DXCC.DAT, the filters, a contact logged from a spot that
// changes its mark, the add form filled and its note, and the whole screen.
#include "kesto/cluster/cluster_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "kesto/cluster/tests/cluster_fixture.h"
#include "logdata/heading_table.h"
#include "platform/terminal/event_sources.h"
#include "platform/terminal/input_event.h"
#include "platform/forms/ui.h"
#include "tests/support/screen_file.h"

namespace kesto::cluster {
namespace {

namespace key = platform::key;
using platform::HeadlessTerminal;
using test_support::FocusedName;
using test_support::TopName;

std::string TextOf(const char* name) {
  platform::Control* control = platform::Ui::Get().Top()->Find(name);
  return control ? control->text() : "<none>";
}

class ClusterWindowTest : public ClusterFixture {};

TEST_F(ClusterWindowTest, MarksFollowTheLogAndTheCountryList) {
  ClusterFeed feed(session());
  feed.RefreshTables();
  const struct {
    const char* call;
    double khz;
    Mark mark;
    const char* country;
  } cases[] = {
      {"JA1BBB", 21020, Mark::kBand, "Japan"},           // Japan in CW, only on 20 m
      {"JA1AAA", 14025, Mark::kWorked, "Japan"},         // the station on the band
      {"JA2CCC", 14010, Mark::kCall, "Japan"},           // the country, not the station
      {"DL2XX", 14020, Mark::kNew, "Germany"},           // Germany's only CW is deleted
      {"DL1AAA", 14250, Mark::kBand, "Germany"},         // voice on 40 m only
      {"DL/W1ABC", 7150, Mark::kCall, "Germany"},        // "/": the shorter part, DL
      {"W1ABC/KH6", 14020, Mark::kNew, "Hawaii"},        // "/": KH6
      {"W1ABC/P", 14020, Mark::kCall, "United States"},  // "/P": the home call
      {"JA1AAA", 14074, Mark::kNew, "Japan"},            // the data window: digital
      {"XX9ZZZ", 14025, Mark::kCall, ""},                // no country at all
  };
  for (const auto& c : cases) {
    Judgement j = feed.tables().Judge(c.call, c.khz, "960101");
    EXPECT_EQ(j.mark, c.mark) << c.call << " " << c.khz;
    EXPECT_EQ(feed.tables().CountryName(j.country), c.country) << c.call;
  }
  // The add form's words for a worked station.
  Judgement worked = feed.tables().Judge("JA1AAA", 14025, "960101");
  EXPECT_EQ(MarkNote(worked), "worked 1 time, last on 12-15-95");
}

// Appends are read alone; a contact written over builds the tables afresh.
TEST_F(ClusterWindowTest, TablesFollowAppendsAndChangesOfTheLog) {
  ClusterFeed feed(session());
  EXPECT_TRUE(feed.RefreshTables());
  EXPECT_FALSE(feed.RefreshTables());  // nothing changed
  EXPECT_EQ(feed.tables().Judge("JA5ZZZ", 14010, "960101").mark, Mark::kCall);
  Seed("JA5ZZZ", "14010.00", "CW");
  EXPECT_TRUE(feed.RefreshTables());
  EXPECT_EQ(feed.tables().records_read(), 6);
  EXPECT_EQ(feed.tables().Judge("JA5ZZZ", 14010, "960101").mark, Mark::kWorked);
  // JA5ZZZ's contact edited to DL5ZZZ: Germany is worked in CW on 20 m now.
  EXPECT_EQ(feed.tables().Judge("DL2XX", 14020, "960101").mark, Mark::kNew);
  session().log.ReadRecord(6);
  logdata::SetText(session().log.current(), logdata::field::Call, "DL5ZZZ");
  session().log.WriteRecord(6);
  EXPECT_TRUE(feed.RefreshTables());
  EXPECT_EQ(feed.tables().Judge("DL2XX", 14020, "960101").mark, Mark::kCall);
  EXPECT_EQ(feed.tables().Judge("JA5ZZZ", 14010, "960101").mark, Mark::kCall);
  EXPECT_EQ(feed.tables().distinct_calls(), 4u);  // deleted DL9DEL not among them
}

// The tables are built in slices while the forms wait, before any use.
TEST_F(ClusterWindowTest, TablesAreBuiltInSlicesWhileTheFormsWait) {
  WorkedTables tables(std::nullopt);
  bool changed = false;
  EXPECT_FALSE(tables.Step(session().log, 2, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(tables.records_read(), 3);
  EXPECT_TRUE(tables.Step(session().log, 2, changed));
  EXPECT_EQ(tables.records_read(), 5);
  changed = false;
  EXPECT_TRUE(tables.Step(session().log, 2, changed));
  EXPECT_FALSE(changed);

  // A longer log is read through one mapping across the slices.
  for (int i = 0; i < 400; ++i) Seed("JA7" + std::to_string(100 + i), "21020.00", "CW");
  WorkedTables long_log(std::nullopt);
  int slices = 0;
  while (!long_log.Step(session().log, 300, changed)) ++slices;
  EXPECT_EQ(slices, 1);  // records 2-301 mapped, then 302-405 read in place
  EXPECT_EQ(long_log.records_read(), 405);
  EXPECT_EQ(long_log.distinct_calls(), 403u);
  EXPECT_EQ(long_log.Judge("JA7100", 21020, "960101").mark, Mark::kWorked);
  EXPECT_EQ(long_log.Judge("JA7499", 21020, "960101").mark, Mark::kWorked);

  ClusterFeed feed(session());
  for (int i = 0; i < 3; ++i) platform::PumpEventSources(0);
  EXPECT_EQ(feed.tables().records_read(), 405);
  EXPECT_EQ(feed.tables().Judge("JA1BBB", 21020, "960101").mark, Mark::kCall);
  EXPECT_FALSE(feed.RefreshTables());              // already up to the log
  EXPECT_EQ(platform::EventSources().size(), 0u);  // the warm-up is done
}

TEST_F(ClusterWindowTest, ShowsTheNewestFirstWithFiltersAndTheWholeScreen) {
  ClusterFeed feed(session());
  feed.AddSpot(MakeSpot("JA1BBB", 21020, "up 2", "1201", "W3LPL"));
  feed.AddSpot(MakeSpot("DL/W1ABC", 7150, "portable", "1202", "VE7CC"));
  feed.AddSpot(MakeSpot("JA1AAA", 14025, "CW 24 dB 22 WPM", "1203", "DK8NE-#"));
  feed.AddSpot(MakeSpot("W1ABC/KH6", 14020, "cq cq", "1204", "K4ZGB"));
  ClusterWindow window(session(), feed);
  term().Then([&](HeadlessTerminal& t) {
    ASSERT_EQ(TopName(), "Cluster");
    ASSERT_EQ(window.shown_count(), 4);
    EXPECT_EQ(window.shown(0).call, "W1ABC/KH6");
    EXPECT_EQ(window.shown(3).call, "JA1BBB");
    EXPECT_TRUE(test_support::ScreenMatchesFile(t.ScreenText(),
                                                "kesto/cluster/tests/screens/cluster_window.txt"));
  });
  // Needed only: NEW (W1ABC/KH6) and BAND (JA1BBB).
  term().Type("n").Then([&](HeadlessTerminal& t) {
    ASSERT_EQ(window.shown_count(), 2);
    EXPECT_EQ(window.shown(0).call, "W1ABC/KH6");
    EXPECT_EQ(window.shown(1).call, "JA1BBB");
    EXPECT_TRUE(t.Shows("Needed only: yes"));
  });
  term().Type("n");
  // Band: 160 m, 80 m, 40 m: only the 7150 kHz spot.
  term().Type("bbb").Then([&](HeadlessTerminal& t) {
    ASSERT_EQ(window.shown_count(), 1);
    EXPECT_EQ(window.shown(0).call, "DL/W1ABC");
    EXPECT_TRUE(t.Shows("Band: 40 m"));
  });
  // Seven more steps come round to every band; mode CW leaves out 7150 (phone).
  term().Type("bbbbbbb").Type("m").Then([&](HeadlessTerminal& t) {
    EXPECT_EQ(window.shown_count(), 3);
    EXPECT_TRUE(t.Shows("Band: all"));
    EXPECT_TRUE(t.Shows("Mode: CW"));
  });
  term().Key(key::kEscape);
  window.ShowModal();
  EXPECT_EQ(TopName(), "");
}

TEST_F(ClusterWindowTest, EnterLogsTheSpotAndItsMarkFollows) {
  // A heading table with a line for KH6.
  std::ofstream("BEAMHEAD", std::ios::binary)
      << logdata::EncodeHeadingLine({"JA1", "Tokyo, Kanto", 332, 152, 6757, 10874})
      << logdata::EncodeHeadingLine({"KH6", "Hawaii", 282, 102, 4904, 7892});
  index::IdxCreate("BEAMHEAD.IDX", 0, index::kBeamheadIdxSlot);
  index::IdxAdd(logdata::HeadingKey("JA1").c_str(), 1, index::kBeamheadIdxSlot);
  index::IdxAdd(logdata::HeadingKey("KH6").c_str(), 2, index::kBeamheadIdxSlot);
  index::IdxClose(index::kBeamheadIdxSlot);

  ClusterFeed feed(session());
  session().call_note = [&feed](std::string_view call, std::string_view freq) {
    return feed.CallNote(call, freq);
  };
  feed.AddSpot(MakeSpot("JA1AAA", 14025));
  feed.AddSpot(MakeSpot("W1ABC/KH6", 14020.5));
  ClusterWindow window(session(), feed);
  term().Then([&](HeadlessTerminal&) {
    ASSERT_EQ(window.shown_count(), 2);
    EXPECT_EQ(window.shown_mark(0), Mark::kNew);
  });
  term().Key(key::kEnter).Then([&](HeadlessTerminal&) {
    ASSERT_EQ(TopName(), "RecShow");
    EXPECT_EQ(FocusedName(), "Callsign");
    EXPECT_EQ(TextOf("Callsign"), "W1ABC/KH6");
    EXPECT_EQ(TextOf("QSOFreq"), "14020.50");
  });
  term().Key(key::kTab).Then([&](HeadlessTerminal&) {
    // "/": the KH6 part gives the country and the heading.
    EXPECT_EQ(TextOf("Label14"), "Hawaii  282\xF8 4904 mi 7892 km  NEW");
  });
  // Done asks for the mode first; then the contact is saved.
  term().Alt('d').Key(key::kEnter).Type("cw").Alt('d').Alt('y').Then([&](HeadlessTerminal&) {
    ASSERT_EQ(TopName(), "Cluster");
    ASSERT_EQ(window.shown_count(), 2);
    EXPECT_EQ(window.shown(0).call, "W1ABC/KH6");
    EXPECT_EQ(window.shown_mark(0), Mark::kWorked);
  });
  // The note for a call with a heading line, and one worked before.
  term().Key(key::kDown).Key(key::kEnter).Key(key::kTab).Then([&](HeadlessTerminal&) {
    EXPECT_EQ(TextOf("Label14"),
              "Japan  332\xF8 6757 mi 10874 km  worked 1 time, last on 12-15-95");
  });
  // Esc on a spot's form asks first, as on any form with a call typed.
  term().Key(key::kEscape).Alt('y').Key(key::kEscape);
  window.ShowModal();
  EXPECT_EQ(session().log.RecordCount(), 6);  // control record, 4 seeded, 1 logged
  session().call_note = nullptr;
}

TEST_F(ClusterWindowTest, KeepsAtMostFiveThousandSpots) {
  ClusterFeed feed(session());
  ClusterWindow window(session(), feed);
  term().Then([&](HeadlessTerminal&) {
    for (int i = 0; i < 6000; ++i) feed.AddSpot(MakeSpot("JA1AAA", 14000 + i % 300));
    EXPECT_EQ(feed.spots().size(), kMaxSpots);
    EXPECT_EQ(window.shown_count(), static_cast<int>(kMaxSpots));
  });
  term().Key(key::kEscape);
  window.ShowModal();
}

}  // namespace
}  // namespace kesto::cluster
