// The main menu while KESTO listens for WSJT-X: a contact logged from its
// datagram shows on the bottom line, and so does a listener that could not
// start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "kesto/shell/mainmenu.h"
#include "kesto/wsjtx/tests/wsjtx_fixture.h"
#include "platform/terminal/input_event.h"

namespace kesto::shell {
namespace {

namespace key = platform::key;
using platform::HeadlessTerminal;
using wsjtx::testing::QsoFixture;

class WsjtxMainmenuTest : public wsjtx_log::WsjtxFixture {
 protected:
  void RunMenu() {
    Mainmenu menu(session());
    menu.ShowModal();
    EXPECT_EQ(term().pending_steps(), 0u);
  }
};

TEST_F(WsjtxMainmenuTest, AContactLoggedWhileTheMenuIsUpShowsOnItsBottomLine) {
  term().Then(Sending(wsjtx::testing::QsoLoggedDatagram(QsoFixture{})));
  term().Then([](HeadlessTerminal& t) {
    EXPECT_EQ(t.Row(22).substr(5, 40), "Logged from WSJT-X: JA1XYZ 14075.52 FT8 ")
        << t.ScreenText();
  });
  // The line stays when a form opened from the menu closes.
  term().Alt('a').Key(key::kEscape).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Logged from WSJT-X: JA1XYZ 14075.52 FT8"));
  });
  term().Key(key::kEscape);
  RunMenu();
  ASSERT_EQ(session().log.RecordCount(), 2);
  EXPECT_EQ(StoredRecord(2).substr(0, 7), std::string("JA1XYZ\0", 7));
  EXPECT_EQ(LogIndexEntries(), (std::vector<std::string>{"!TARO=2", "JA1XYZ=2"}));
  EXPECT_FALSE(session().status_row);
}

TEST_F(WsjtxMainmenuTest, APortInUseOrABadAddressIsOneLineNotAnEnd) {
  struct Case {
    std::string setting;
    const char* shown;
  };
  const Case cases[] = {
      {address(), "WSJT-X: cannot listen on 127.0.0.1:"},  // the fixture's own link has it
      {"127.0.0.1", "WSJT-X address \"127.0.0.1\": no :PORT"},
  };
  for (const Case& c : cases) {
    setenv("KESTO_WSJTX", c.setting.c_str(), 1);
    wsjtx_log::WsjtxLink second(session());
    EXPECT_FALSE(second.StartFromEnvironment());
    unsetenv("KESTO_WSJTX");
    term().Then([&](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows(c.shown)) << t.Row(22); });
    term().Key(key::kEscape);
    RunMenu();
  }
  // Unset: nothing to do, nothing said.
  session().status_notice.clear();
  wsjtx_log::WsjtxLink none(session());
  EXPECT_TRUE(none.StartFromEnvironment());
  EXPECT_EQ(session().status_notice, "");
}

}  // namespace
}  // namespace kesto::shell
