// An edit through ViewAndEdit that gives a contact a new date or time keeps
// its companion fields (logdata/log_companion.h) on it.

#include "kesto/browse/record_edit.h"

#include <gtest/gtest.h>

#include "kesto/browse/tests/browse_fixture.h"
#include "logdata/log_companion.h"
#include "logdata/text_helpers.h"

namespace kesto::browse {
namespace {

class RecordEditTest : public testing::BrowseTest {};

TEST_F(RecordEditTest, ANewTimeKeepsTheCompanionFields) {
  MakeLog({{"K1ABC"}, {"G3XYZ"}});
  logdata::LogFile& log = session().log;
  // Record 2 is read and copied before any edit, so the companion entry carries the stamp of the
  // contact as first stored. A save with a new time makes that stamp stale, which is the situation
  // under test.
  log.ReadRecord(2);
  const logdata::LogRecord before = log.read_buffer();
  std::string entries, error;
  logdata::AppendCompanionEntry(entries, 2, logdata::StampOf(before), {{"GRIDSQUARE", "FN42"}});
  ASSERT_TRUE(logdata::AppendToCompanion(entries, error)) << error;

  struct Case {
    const char* what;
    const char* time;
    int state;
  } cases[] = {{"saved with a new time", "1315", session::form_state::kSave},
               {"cancelled", "1400", session::form_state::kCancelled}};
  // The order of the cases matters: the first stores 1315, and the second types 1400 but cancels.
  // Both rounds therefore expect 1315.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewAndEdit(session(), 2, [&](session::Session& s) {
      logdata::SetText(s.log.current(), logdata::field::Time, c.time);
      s.form_state = static_cast<std::int16_t>(c.state);
    });
    // Reading the record again and loading a new Companion bases the checks on what was written,
    // not on the buffer the editor changed.
    log.ReadRecord(2);
    logdata::Companion companion;
    ASSERT_TRUE(companion.Load(error)) << error;
    const logdata::CompanionFields fields = companion.Find(2, log.read_buffer());
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].value, "FN42");
    EXPECT_EQ(logdata::TrimBoth(logdata::GetText(log.current(), logdata::field::Time)), "1315");
  }
}

}  // namespace
}  // namespace kesto::browse
