// A correction made in the browse through the real contact form reaches the
// index: the contact is found by its new call, name and QTH and no longer by
// the old ones, and the index is the one a rebuild would make.
#include <gmock/gmock.h>

#include "index/check.h"
#include "kesto/browse/brwscall.h"
#include "kesto/browse/tests/browse_fixture.h"
#include "logbook/tests/logbook_fixture.h"

namespace kesto::browse::testing {
namespace {

using logbook::testing::IndexEntries;
using logbook::testing::RebuildKeys;

class RecordEditKeysTest : public BrowseTest {
 protected:
  // Empties the focused box and types `text` into it.
  void Retype(std::size_t old_length, const char* text) {
    term().Key(key::kEnd);
    for (std::size_t i = 0; i < old_length; ++i) term().Key(key::kBackspace);
    term().Type(text);
  }
};

TEST_F(RecordEditKeysTest, ACorrectedCallNameAndQthAreFoundByTheNewKeysOnly) {
  MakeLog({{"K1ABC", "Ann", "Boston"}, {"G3XYZ", "Bob", "Leeds"}, {"DL1ABC", "Hans", "Berlin"}});
  BrwsCall form(session());
  std::string call_box;
  term().Key(key::kDown).Key(key::kEnter);  // G3XYZ, record 3, into the contact form
  Retype(5, "g4xyz");
  term().Key(key::kTab);
  Retype(3, "Robert");
  term().Key(key::kTab);
  Retype(5, "York");
  term().Alt('d').Alt('s');  // Done, then Save in the save question
  term().Then([&](auto&) { call_box = form.list().List(1); });
  term().Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(term().pending_steps(), 0u);
  EXPECT_THAT(call_box, ::testing::StartsWith("G4XYZ"));  // the row shows the saved contact

  EXPECT_EQ(logdata::GetText(session().log.ReadStored(3), logdata::field::Call), "G4XYZ");
  for (const auto& [key, record] :
       std::vector<std::pair<const char*, std::int32_t>>{{"G4XYZ", 3}, {"!ROBERT", 3},
                                                         {"#YORK", 3}, {"G3XYZ", -1},
                                                         {"!BOB", -1}, {"#LEEDS", -1}}) {
    EXPECT_EQ(index::IdxFind(key, index::kKestoIdxSlot), record) << key;
  }
  const index::CheckResult check = index::CheckIndexFile("KESTO.IDX");
  EXPECT_TRUE(check.ok) << check.fault;
  EXPECT_EQ(IndexEntries("KESTO.IDX", 1), RebuildKeys());

  // The call browse finds it under the new call.
  BrwsCall again(session());
  std::vector<std::string> rows;
  term().Then([&](auto&) {
    for (int i = 0; i < 3; ++i) rows.push_back(again.list().List(i).substr(0, 6));
  });
  term().Key(key::kEscape);
  again.ShowModal();
  EXPECT_THAT(rows, ::testing::ElementsAre("DL1ABC", "G4XYZ ", "K1ABC "));
}

}  // namespace
}  // namespace kesto::browse::testing
