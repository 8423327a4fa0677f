// The add form with the offline call book made from the FCC's licence files:
// a call never worked before gets its name and "City, ST" from the book, as
// chosen by KESTO_CALLBOOK.
#include <gtest/gtest.h>

#include <string>

#include "callbook/callbook_setting.h"
#include "callbook/tests/uls_fixture.h"
#include "kesto/entry/recshow.h"
#include "kesto/entry/tests/entry_fixture.h"
#include "platform/devices/callbook.h"
#include "platform/terminal/input_event.h"
#include "platform/tests/env_guard.h"

namespace kesto::entry {
namespace {

namespace key = platform::key;
namespace f = logdata::field;
using platform::HeadlessTerminal;

class RecShowCallBookTest : public EntryFixture {
 protected:
  void SetUp() override {
    EntryFixture::SetUp();
    ASSERT_EQ(callbook::testing::ImportSampleBook("l_amat.zip", "fcc.book"), "");
    setting_.Set("uls:fcc.book");
    callbook::InstallCallBookFromEnvironment("test");
    ASSERT_TRUE(platform::GetCallBook().Present());
  }
  void TearDown() override {
    platform::SetCallBook(nullptr);
    EntryFixture::TearDown();
  }
  // The name and QTH boxes once the call box is left with `call`.
  std::pair<std::string, std::string> Proposed(const char* call) {
    std::pair<std::string, std::string> boxes;
    term().Type(call);
    term().Key(key::kTab).Then([&](HeadlessTerminal&) {
      boxes.first = platform::Ui::Get().Top()->Find("UserName")->text();
      boxes.second = platform::Ui::Get().Top()->Find("Qth")->text();
    });
    term().Key(key::kEscape).Alt('y');  // discard it
    session().form_state = 0;
    RecShow form(session());
    form.ShowModal();
    return boxes;
  }

  platform::testing::EnvGuard setting_{"KESTO_CALLBOOK"};
};

// The form writes names and places capitalised, the state among them.
TEST_F(RecShowCallBookTest, ANewCallGetsNameAndCityStateFromTheBook) {
  EXPECT_EQ(Proposed("k1abc"), std::make_pair(std::string("John"), std::string("Newington, Ct")));
  EXPECT_EQ(Proposed("ka9lat"),
            std::make_pair(std::string("Jos\x82"), std::string("Espa\xA4ola, Nm")));
  EXPECT_EQ(Proposed("w1old"), std::make_pair(std::string(), std::string()))
      << "a cancelled licence proposes nothing";
}

TEST_F(RecShowCallBookTest, TheSavedContactKeepsTheProposal) {
  term().Type("n2nos");
  for (int i = 0; i < 6; ++i) term().Key(key::kTab);
  term().Type("ssb");
  for (int i = 0; i < 6; ++i) term().Key(key::kTab);
  term().Alt('y');
  session().form_state = 0;
  RecShow form(session());
  form.ShowModal();
  EXPECT_EQ(logdata::GetText(session().log.current(), f::Call), "N2NOS");
  EXPECT_EQ(logdata::GetText(session().log.current(), f::Name), "Mary");
  EXPECT_EQ(logdata::GetText(session().log.current(), f::Qth), "Albany, Ny");
}

TEST_F(RecShowCallBookTest, AKnownCallStillComesFromTheLog) {
  Seed("K1ABC", "Johnny", "Hartford");
  EXPECT_EQ(Proposed("k1abc"), std::make_pair(std::string("Johnny"), std::string("Hartford")));
}

}  // namespace
}  // namespace kesto::entry
