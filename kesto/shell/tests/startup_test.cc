// KESTO's start-up: the mode chosen from the command line, the refusal
// without a call sign, the colours of the control record, and shutdown.
#include "kesto/shell/startup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "index/idx.h"
#include "kesto/shell/colour_table.h"
#include "kesto/shell/command_line.h"
#include "kesto/shell/mainmenu.h"
#include "logbook/qsl_stats_file.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/log_replacement.h"
#include "platform/terminal/colours.h"
#include "platform/files/file_replacement.h"
#include "platform/terminal/input_event.h"
#include "platform/files/log_lock.h"
#include "platform/devices/sound.h"
#include "platform/tests/unprivileged.h"
#include "tests/support/headless_kesto.h"

namespace kesto::shell {
namespace {

namespace key = platform::key;

// One command-line argument with the mode and the call that ParseCommandLine must get from it;
// call stays empty where the argument leads to the menu.
struct ModeCase {
  const char* argument;
  StartMode::Kind kind;
  const char* call;
};

// The cases fix both limits of the rule. A mode character on its own, such as "+", and a call
// without one, such as "w1aw", both give the menu. Spaces around the argument do not count: "
// /dl1abc " is trimmed first, then its slash chooses the browse and the rest becomes "DL1ABC".
TEST(ParseCommandLine, ChoosesTheModeByTheFirstCharacterOfALongerArgument) {
  const ModeCase cases[] = {
      {"", StartMode::Kind::kMenu, ""},          {"+", StartMode::Kind::kMenu, ""},
      {"-", StartMode::Kind::kMenu, ""},         {"/", StartMode::Kind::kMenu, ""},
      {"  x ", StartMode::Kind::kMenu, ""},      {"w1aw", StartMode::Kind::kMenu, ""},
      {"-w1aw", StartMode::Kind::kView, "W1AW"}, {"+w1aw", StartMode::Kind::kBriska, "W1AW"},
      {" /dl1abc ", StartMode::Kind::kBrowse, "DL1ABC"},
  };
  for (const ModeCase& c : cases) {
    StartMode mode = ParseCommandLine(c.argument);
    EXPECT_EQ(mode.kind, c.kind) << "argument '" << c.argument << "'";
    EXPECT_EQ(mode.call, c.call) << "argument '" << c.argument << "'";
  }
  // Besides the bare call, the mode keeps the whole argument, trimmed and in upper case with its
  // first character, because that is what BRISKA is given.
  EXPECT_EQ(ParseCommandLine(" +w1aw ").argument, "+W1AW");
}

// Records what the start-up handed over to, and the state at that moment.
class RecordingActions : public StartupActions {
 public:
  void EnsureScreen() override { ++screens; }
  void ShowMainMenu(session::Session& s) override {
    // The state is recorded before in_menu runs, so form_state, log_open and call_in_record show
    // what the start-up handed over and not what the scripted operator did next.
    Record("menu", s);
    if (in_menu) in_menu(s);
  }
  void ViewCall(session::Session& s) override { Record("view", s); }
  void BrowseByCall(session::Session& s) override { Record("browse", s); }

  std::function<void(session::Session&)> in_menu;  // what the operator does there
  std::vector<std::string> calls;
  std::string call_in_record;
  // Starts at -1 because 0 is a real state, the main menu's; a test that expects 0 therefore fails
  // if nothing was handed over.
  int form_state = -1;
  bool log_open = false;
  int screens = 0;

 private:
  // The calls add up over all runs of RunKesto within a test, while the other fields keep only the
  // latest handover. A test that starts KESTO twice has to allow for the entries of the first run.
  void Record(const std::string& what, session::Session& s) {
    calls.push_back(what);
    call_in_record = logdata::GetText(s.log.current(), logdata::field::Call);
    form_state = s.form_state;
    log_open = s.log.is_open();
  }
};

// Each test builds its files with MakeLog, queues the operator's keys on the headless terminal,
// and only then calls RunKesto, which does not return until the run is over. The files have
// relative names and belong to the directory of headless_. Tests pass the session of headless_ to
// RunKesto so that they can still look at it after the shutdown.
class StartupTest : public ::testing::Test {
 protected:
  // KESTO.DAT with a control record (call sign stored unless empty) and one
  // contact.
  void MakeLog(const std::string& call, bool blank_colours = false) {
    // Gives a KESTO.DAT of 400 bytes: the control record at bytes 0 to 199 and K1ABC, record 2, at
    // 200 to 399. Several tests cut the file at these offsets. An ASSERT that fails in here leaves
    // only MakeLog, and the test itself goes on.
    logdata::LogRecord control = logdata::NewControlRecord();
    if (!call.empty()) logdata::StoreSettings(control, call, "5", 0);
    // Bytes 92 to 119 are the stored colour area; spaces there stand for a control record in which
    // no colours were ever stored.
    if (blank_colours)
      for (std::size_t i = 92; i < 120; ++i) control[i] = ' ';
    logdata::LogFile log(logdata::kLogFileName);
    log.current() = control;
    log.WriteControlRecord();
    log.current() = logdata::EmptyContact();
    logdata::SetText(log.current(), logdata::field::Call, "K1ABC");
    log.AppendRecord();
    log.Close();
    // The index is only created, so K1ABC has no entry in it. Slot 0 is closed again, as slot 1 is
    // below, so that no index of the fixture is open when the start-up opens its own.
    ASSERT_EQ(index::IdxCreate("KESTO.IDX", 1, 0), 1);
    index::IdxClose(0);
    // As setup leaves it: an empty QSL.IDX beside it.
    ASSERT_EQ(index::IdxCreate("QSL.IDX", 0, 1), 1);
    index::IdxClose(1);
  }

  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  session::Session& session() { return headless_.session(); }

  test_support::HeadlessKesto headless_;
  RecordingActions actions_;
};

TEST_F(StartupTest, NoArgumentStartsTheMainMenuWithTheLogOpen) {
  MakeLog("W1AW");
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
  EXPECT_EQ(actions_.calls, std::vector<std::string>{"menu"});
  EXPECT_EQ(actions_.form_state, 0);
  EXPECT_TRUE(actions_.log_open);
  // The session holds the call padded with spaces to six characters, although MakeLog stored
  // "W1AW"; comparisons with user_call have to include the padding.
  EXPECT_EQ(session().user_call, "W1AW  ");
  EXPECT_EQ(session().time_zone, 5);
  EXPECT_FALSE(session().log.is_open());  // shutdown closed it
}

// A maintenance run killed half way through its renames: the start-up
// finishes them before it reads the log, and refuses a set it cannot trust.
TEST_F(StartupTest, FinishesAnInterruptedReplacementFirst) {
  MakeLog("W1AW");
  std::string log = ReadFile("KESTO.DAT");
  std::string new_log = log.substr(0, 200);  // the new log: the control record only
  auto write = [](const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  };
  write("QSL.IDX", "old");
  write("KESTO.QSL", std::string(512, '\0'));
  // The real index bytes serve as the new QSL.IDX, so the start-up can open that file as an index
  // once the rename is finished.
  std::string index = ReadFile("KESTO.IDX");
  // KESTO.DAT and KESTO.IDX were renamed already; QSL.IDX and KESTO.QSL not.
  write("KESTO.DAT", new_log);
  write("QSL.DDD", index);
  write("KESTOQSL.DDD", std::string(512, '\1'));
  // The intent lists the sizes the four new files must have, in the order KESTO.DAT, KESTO.IDX,
  // QSL.IDX, KESTO.QSL. Here the log is 200 bytes and KESTO.QSL 512, and both indexes have the
  // same size because one is a copy of the other.
  write("KESTO.MNT", logdata::EncodeIntent({200, static_cast<std::int64_t>(index.size()),
                                            static_cast<std::int64_t>(index.size()), 512}));
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
  EXPECT_EQ(ReadFile("QSL.IDX"), index);
  EXPECT_EQ(ReadFile("KESTO.QSL"), std::string(512, '\1'));
  EXPECT_FALSE(std::ifstream("KESTO.MNT").good());

  // An intent that cannot be read stops the start with the exit code of a missing log. The single
  // "menu" in calls is left from the first run, which shows that the second handed over to
  // nothing.
  write("KESTO.MNT", "damaged");
  EXPECT_EQ(RunKesto("", actions_, session()), kExitNoLog);
  EXPECT_EQ(actions_.calls, std::vector<std::string>{"menu"});
}

// Work files a killed maintenance run left behind go at the start-up; one a
// live process holds stays.
TEST_F(StartupTest, RemovesTheWorkFilesOfAKilledMaintenanceRun) {
  MakeLog("W1AW");
  // The files must come from a process that is really gone, so a child makes them.
  const pid_t killed = fork();
  if (killed == 0) {
    platform::WorkFile ddd("KESTO.DDD");
    ddd.Append(std::string(2000, 'x'));
    ddd.Finish(false);
    platform::WorkFile scratch("SCRATCH");
    scratch.Append("line\r\n");
    scratch.Finish(false);
    // SIGKILL ends the child without running destructors, so its work files stay on disk as after
    // a real kill. It also keeps the child from going on into the rest of the test.
    raise(SIGKILL);
  }
  // Waiting makes sure the child is dead before the start-up looks at the files; a process still
  // alive would count as their holder.
  waitpid(killed, nullptr, 0);
  ASSERT_TRUE(std::filesystem::exists("KESTO.DDD"));
  ASSERT_TRUE(std::filesystem::exists("SCRATCH"));
  // This file is held by the test process itself, which lives on through RunKesto, so it stands
  // for the work file of a maintenance run still going.
  platform::WorkFile held("QSL.DDD");
  held.Append("in use");
  ASSERT_TRUE(held.Finish(false));
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
  EXPECT_FALSE(std::filesystem::exists("KESTO.DDD"));
  EXPECT_FALSE(std::filesystem::exists("SCRATCH"));
  EXPECT_TRUE(std::filesystem::exists("QSL.DDD"));
}

TEST_F(StartupTest, MinusShowsTheViewOfTheUpperCasedCall) {
  MakeLog("W1AW");
  EXPECT_EQ(RunKesto("-w1aw", actions_, session()), kExitOk);
  EXPECT_EQ(actions_.calls, std::vector<std::string>{"view"});
  // The log holds only K1ABC, so this call can only come from the argument: the start-up puts it
  // in Call of the current record, and no contact with that call is needed.
  EXPECT_EQ(actions_.call_in_record, "W1AW");
  EXPECT_TRUE(actions_.log_open);
}

TEST_F(StartupTest, SlashBrowsesFromTheCallWithFormState98) {
  MakeLog("W1AW");
  EXPECT_EQ(RunKesto("/dl1abc", actions_, session()), kExitOk);
  EXPECT_EQ(actions_.calls, std::vector<std::string>{"browse"});
  EXPECT_EQ(actions_.call_in_record, "DL1ABC");
  EXPECT_EQ(actions_.form_state, 98);
}

TEST_F(StartupTest, PlusHandsTheWholeArgumentToBriskaWithoutTakingTheScreen) {
  MakeLog("W1AW");
  {
    std::ofstream script("BRISKA.EXE");
    // The script writes each argument followed by a bar, so "+W1AW|" proves that exactly one
    // argument arrived, with its plus sign and in upper case.
    script << "#!/bin/sh\nprintf '%s|' \"$@\" > briska.args\n";
  }
  chmod("BRISKA.EXE", 0755);
  // Without KESTO.IDX any attempt to open the index would end the program.
  std::remove("KESTO.IDX");
  EXPECT_EQ(RunKesto("+w1aw", actions_, session()), kExitOk);
  EXPECT_EQ(ReadFile("briska.args"), "+W1AW|");
  EXPECT_TRUE(actions_.calls.empty());
  EXPECT_EQ(actions_.screens, 0);
}

TEST_F(StartupTest, PlusWithoutBriskaSaysSo) {
  MakeLog("W1AW");
  std::string screen;
  // The message waits for a key, so the step that copies the screen is queued before the Enter
  // that closes it.
  headless_.terminal().Then([&](platform::HeadlessTerminal& t) { screen = t.ScreenText(); });
  headless_.terminal().Key(key::kEnter);
  EXPECT_EQ(RunKesto("+w1aw", actions_, session()), kExitNotInstalled);
  EXPECT_NE(screen.find("BRISKA not found"), std::string::npos);
  EXPECT_TRUE(actions_.calls.empty());
}

// The call sign is checked before the mode counts. Even "+w1aw", which would only pass on to
// BRISKA, ends with the message and exit code 1.
TEST_F(StartupTest, BlankCallSignRefusesWhateverTheArgument) {
  for (const char* argument : {"", "-w1aw", "+w1aw", "/dl1abc"}) {
    MakeLog("");
    // The tone log is cleared for each argument, since the comparison below expects exactly the
    // two tones of one alarm.
    platform::ClearToneLog();
    std::string screen;
    headless_.terminal().Then([&](platform::HeadlessTerminal& t) { screen = t.ScreenText(); });
    headless_.terminal().Key(key::kEnter);
    EXPECT_EQ(RunKesto(argument, actions_, session()), kExitNotInstalled) << argument;
    EXPECT_NE(screen.find("VANDRELL not run"), std::string::npos) << argument;
    EXPECT_NE(screen.find("You have not properly installed KESTO. Please run VANDRELL!"),
              std::string::npos)
        << argument;
    EXPECT_EQ(platform::ToneLog(),
              (std::vector<platform::Tone>{{800, 2}, {660, 2}}))
        << argument;
    EXPECT_TRUE(actions_.calls.empty()) << argument;
  }
}

TEST_F(StartupTest, MissingLogIndexEndsThroughTheIndexEnginesReport) {
  MakeLog("W1AW");
  std::remove("KESTO.IDX");
  // The index engine ends the whole process instead of returning an error, so RunKesto runs in a
  // child process here. The 1 is the engine's own exit code, not a kExitNotInstalled returned by
  // RunKesto.
  EXPECT_EXIT(RunKesto("", actions_, session()), ::testing::ExitedWithCode(1),
              "ERROR - CANNOT OPEN/CLOSE FILE");
}

TEST_F(StartupTest, MissingLogEndsWithExitCode2) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunKesto("", actions_, session()), kExitNoLog);
  // Without a log the report goes to stderr and not to a form, so no key is queued. It has to name
  // both the setup program and the directory that was searched.
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("vandrell"), std::string::npos);
  EXPECT_NE(err.find(headless_.dir().string()), std::string::npos);
  EXPECT_TRUE(actions_.calls.empty());
}

TEST_F(StartupTest, StoredColourTableIsApplied) {
  MakeLog("W1AW");  // the new-log table: 4, 11, 0, not set, 14, ...
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
  EXPECT_EQ(platform::ElementColour(0), 4);
  EXPECT_EQ(platform::ElementColour(1), 11);
  // Entry 3 is stored as byte 255, which means not set and is read as -1; it must not turn into a
  // colour number.
  EXPECT_EQ(platform::ElementColour(3), -1);
  EXPECT_EQ(platform::ElementColour(17), 15);
  EXPECT_EQ(session().colours[3], -1);
  EXPECT_EQ(session().colours[15], -1);
  // Entry 19 is no screen element but the window background that forms take from the session, so
  // it is checked there and not through ElementColour.
  EXPECT_EQ(session().colours[session::kFormBackColour], 7);
}

TEST_F(StartupTest, BlankColourAreaKeepsTheBuiltInColours) {
  MakeLog("W1AW", /*blank_colours=*/true);
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
  const int built_in[][2] = {{1, 12}, {2, 15}, {4, 0}, {7, 0}, {8, 8}, {16, 1}, {17, 15}};
  for (const auto& [element, colour] : built_in) EXPECT_EQ(platform::ElementColour(element), colour);
  EXPECT_EQ(platform::ElementColour(0), -1);
  // A blank area leaves the session's table at 0 throughout, not at -1, while the screen elements
  // show the built-in colours. The two therefore differ: element 1 is 12 on the screen but 0 in
  // the table.
  for (int c : session().colours) EXPECT_EQ(c, 0);
}

TEST_F(StartupTest, MainMenuCaptionCarriesTheCall) {
  // The padding of the stored call is dropped, so "W1AW  " and "W1AW" give the same caption.
  EXPECT_EQ(MainmenuCaption("W1AW  "), "Main Menu KESTO - Version 3.10" + std::string(30, ' ') + "W1AW");
  // RunKesto is not used here, so the test sets the call that the menu reads from the session.
  session().user_call = "W1AW  ";
  Mainmenu menu(session());
  std::string screen;
  headless_.terminal().Then([&](platform::HeadlessTerminal& t) { screen = t.ScreenText(); });
  headless_.terminal().Key(key::kEscape);
  menu.ShowModal();
  EXPECT_NE(screen.find(MainmenuCaption("W1AW")), std::string::npos);
  EXPECT_NE(screen.find("Exit or press <Esc>"), std::string::npos);
  EXPECT_FALSE(menu.visible());
}

// The first record of KESTO.DAT as a damaged or never-made log has it: each
// is refused as a log that VANDRELL never set up, and nothing is written.
TEST_F(StartupTest, AMissingShortOrUntaggedControlRecordIsRefusedAndNothingWritten) {
  MakeLog("W1AW");
  const std::string good = ReadFile("KESTO.DAT").substr(0, 200);
  std::string untagged = good;
  // The tag takes bytes 0 to 6 of the record. With only its last letter changed, the length and
  // the settings are still good, so the refusal can rest on nothing but the tag.
  untagged[6] = 'X';  // "CONTROX"
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"150 bytes of a control record", good.substr(0, 150)},
      {"199 bytes of a control record", good.substr(0, 199)},
      {"a contact where the control record belongs", ReadFile("KESTO.DAT").substr(200, 200)},
      {"tag CONTROX", untagged},
  };
  const std::string index_before = ReadFile("KESTO.IDX");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The inner block closes the stream, so the bytes are in the file before RunKesto reads it.
      std::ofstream out("KESTO.DAT", std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    std::string screen;
    headless_.terminal().Then([&](platform::HeadlessTerminal& t) { screen = t.ScreenText(); });
    headless_.terminal().Key(key::kEnter);
    EXPECT_EQ(RunKesto("", actions_, session()), kExitNotInstalled);
    EXPECT_NE(screen.find("You have not properly installed KESTO. Please run VANDRELL!"),
              std::string::npos);
    EXPECT_TRUE(actions_.calls.empty());
    EXPECT_EQ(ReadFile("KESTO.DAT"), c.bytes);
    EXPECT_EQ(ReadFile("KESTO.IDX"), index_before);
  }
}

TEST_F(StartupTest, APartialLastRecordIsKeptAndPaddedOnceAndTheNextContactGoesAfterIt) {
  MakeLog("W1AW");
  // The first 150 bytes of K1ABC are added to the 400 of the log, giving 550: two whole records
  // and a third that lacks 50 bytes.
  const std::string fragment = ReadFile("KESTO.DAT").substr(200, 150);
  {
    std::ofstream out("KESTO.DAT", std::ios::binary | std::ios::app);
    out << fragment;
  }
  std::string screen;
  headless_.terminal().Then([&](platform::HeadlessTerminal& t) { screen = t.ScreenText(); });
  headless_.terminal().Key(key::kEnter);
  std::int32_t appended = 0;
  actions_.in_menu = [&appended](session::Session& s) {
    s.log.current() = logdata::EmptyContact();
    logdata::SetText(s.log.current(), logdata::field::Call, "JA1XYZ");
    appended = s.log.AppendRecord();
  };
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
  EXPECT_NE(screen.find("KESTO.DAT repaired"), std::string::npos);
  EXPECT_NE(screen.find("The last record of KESTO.DAT was cut short (150 of 200 bytes)."),
            std::string::npos);
  // The padded fragment keeps number 3, so the new contact becomes record 4 and the file grows to
  // 4 x 200 = 800 bytes.
  EXPECT_EQ(appended, 4);
  const std::string log = ReadFile("KESTO.DAT");
  ASSERT_EQ(log.size(), 800u);
  // Record 3: the 150 bytes as they were, then an empty contact's rest: Cmnt
  // spaces, Mode 0, Time and Date a NUL and spaces, DelMark and QSL 0.
  using namespace std::string_literals;
  // The rest comes to 34 + 2 + 5 + 7 + 2 = 50 bytes, which fills the 150 up to 200. The s suffix
  // matters: without it a literal would end at its first NUL.
  EXPECT_EQ(log.substr(400, 200), fragment + std::string(34, ' ') + "\0\0"s + "\0    "s +
                                      "\0      "s + "\0\0"s);
  EXPECT_EQ(log.substr(600, 7), "JA1XYZ\0"s);

  // Padded once: the next start says nothing of it.
  actions_.in_menu = nullptr;
  // Without this the second start would add JA1XYZ again, and the comparison with the saved log
  // would fail.
  screen.clear();
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
  EXPECT_EQ(screen, "");
  EXPECT_EQ(ReadFile("KESTO.DAT"), log);
}

// Without QSL.IDX no contact could be counted: the start makes it anew,
// says so, and a contact added then is counted, KESTO going on.
TEST_F(StartupTest, AMissingQslIndexIsMadeAnewAtTheStartAndAContactIsCounted) {
  MakeLog("W1AW");
  ASSERT_EQ(std::remove("QSL.IDX"), 0);
  std::string screen;
  headless_.terminal().Then([&](platform::HeadlessTerminal& t) { screen = t.ScreenText(); });
  headless_.terminal().Key(key::kEnter);
  std::int32_t added = 0;
  // The contact goes in through the logbook and not straight into the log file, since it is the
  // logbook that also keeps QSL.IDX and the QSL counters. Its QSL byte says that the other station
  // wants a card, which is what gets counted as requested.
  actions_.in_menu = [&added](session::Session& s) {
    logdata::LogRecord contact = logdata::EmptyContact();
    logdata::SetText(contact, logdata::field::Call, "JA1XYZ");
    logdata::SetByte(contact, logdata::field::QSL, logdata::kQslHeWants);
    added = s.logbook.AddContact(contact);
  };
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
  EXPECT_NE(screen.find("QSL.IDX was missing"), std::string::npos) << screen;
  EXPECT_NE(screen.find("maintenance"), std::string::npos);
  // Record 1 is the control record and 2 is K1ABC, so the new contact is number 3; QSL.IDX must
  // lead to the same number.
  EXPECT_EQ(added, 3);
  ASSERT_EQ(index::IdxOpen("QSL.IDX", 0, 1), 1);
  EXPECT_EQ(index::IdxFind("JA1XYZ", 1), 3);
  index::IdxClose(1);
  EXPECT_EQ(logbook::ReadQslCounters()[logbook::kQslRequested], 1);
}

TEST_F(StartupTest, ALogThatAnotherProgramHasOpenIsRefusedWithoutTouchingIt) {
  MakeLog("W1AW");
  const std::string log = ReadFile("KESTO.DAT");
  // The lock belongs to the LogLock object, so a second one in the same process conflicts as
  // another program would. That is also why the message is expected to name the test's own process
  // number.
  platform::LogLock other;  // another KESTO with the log open
  ASSERT_EQ(other.Take(), platform::LogLock::Status::kHeld);
  // The plus mode is refused as well: the lock is taken before BRISKA would be started.
  for (const char* argument : {"", "-w1aw", "+w1aw"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunKesto(argument, actions_, session()), kExitLogInUse) << argument;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("This log is in use by another program ("), std::string::npos) << err;
    EXPECT_NE(err.find(", process " + std::to_string(getpid()) + ").\n"), std::string::npos)
        << err;
    EXPECT_EQ(actions_.screens, 0);
    EXPECT_TRUE(actions_.calls.empty());
  }
  EXPECT_EQ(ReadFile("KESTO.DAT"), log);
  other.Release();
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
}

TEST_F(StartupTest, TheLogIsLockedWhileKestoRunsAndFreeAfterwards) {
  MakeLog("W1AW");
  // Starts at a value the test does not expect, so it fails if the menu is never reached.
  platform::LogLock::Status while_running = platform::LogLock::Status::kNoLog;
  actions_.in_menu = [&while_running](session::Session&) {
    platform::LogLock other;
    while_running = other.Take();
  };
  EXPECT_EQ(RunKesto("", actions_, session()), kExitOk);
  EXPECT_EQ(while_running, platform::LogLock::Status::kInUse);
  // The lock has to be free as soon as RunKesto returns, while the session and the test process
  // live on; it must not depend on the program ending.
  platform::LogLock after;
  EXPECT_EQ(after.Take(), platform::LogLock::Status::kHeld);
}

// Run as an ordinary user: file modes do not hold for root.
TEST_F(StartupTest, AWriteProtectedLogFileIsReportedWithTheRealReasonBeforeAnyForm) {
  MakeLog("W1AW");
  {
    std::ofstream("KESTO.QSL", std::ios::binary) << std::string(512, '\0');
    std::ofstream("QSL.IDX", std::ios::binary) << ReadFile("KESTO.IDX");
  }
  // The child runs as another user, so the directory and all four files are opened to everyone
  // first. The one file set to 0444 in each pass is then the only obstacle.
  chmod(headless_.dir().c_str(), 0777);
  for (const char* name : {"KESTO.DAT", "KESTO.IDX", "KESTO.QSL", "QSL.IDX"}) chmod(name, 0666);
  for (const char* name : {"KESTO.DAT", "KESTO.IDX", "QSL.IDX"}) {
    SCOPED_TRACE(name);
    chmod(name, 0444);
    const std::string log = ReadFile("KESTO.DAT");
    const platform::testing::ChildRun run = platform::testing::RunUnprivileged([this] {
      RunKesto("", actions_, session());
      return actions_.screens == 0 && actions_.calls.empty() ? 0 : 1;
    });
    // The function given to the child returns 0 or 1, so a 2 means that the process ended inside
    // RunKesto.
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.output, "kesto: cannot write " + std::string(name) + ": Permission denied\n");
    EXPECT_EQ(ReadFile("KESTO.DAT"), log);
    // Made writable again so that the next pass reports its own file and not this one.
    chmod(name, 0666);
  }
}

}  // namespace
}  // namespace kesto::shell
