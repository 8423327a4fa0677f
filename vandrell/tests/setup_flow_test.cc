/*
 * Runs RunSetup from start to end against real files in the current directory, with ScriptedUi
 * playing the operator. A test queues its answers in the lists for each kind of question, runs the
 * setup, then checks the returned end, the screens noted in shown and the bytes left on disk.
 * Several tests run it two or three times in one directory, where the files of one run are the
 * input of the next. Others take the log's lock themselves or remove write permission, to see that
 * a refused run changes nothing.
 */
#include "vandrell/setup_flow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logdata/control_record.h"
#include "platform/forms/dialogs.h"
#include "platform/terminal/fatal.h"
#include "platform/files/log_lock.h"
#include "platform/tests/unprivileged.h"
#include "platform/devices/sound.h"
#include "vandrell/tests/scripted_ui.h"
#include "vandrell/tests/setup_dir.h"

namespace kesto::vandrell {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites in place and never grows the vector, so offset plus the text's length must stay
// within it.
void Put(Bytes& bytes, std::size_t offset, std::string_view text) {
  for (char c : text) bytes[offset++] = static_cast<std::uint8_t>(c);
}

// The control record of a new log, written out byte for byte.
Bytes HandMadeNewControlRecord() {
  Bytes r(200, ' ');
  // The explicit length carries the NUL into the string; built from the literal alone it would
  // stop at seven characters.
  Put(r, 0, std::string("CONTROL\0", 8));
  r[13] = 0;
  r[28] = r[29] = r[30] = r[31] = 0;
  r[82] = 0;
  const std::uint8_t colours[20] = {4, 11, 0, 255, 14, 0,   7, 0,  10, 7,
                                    0, 0,  7, 10,  0,  255, 4, 15, 0,  7};
  for (int i = 0; i < 20; ++i) r[92 + i] = colours[i];
  r[183] = 0;
  r[184] = r[185] = 0;
  Put(r, 186, std::string("0000\0", 5));
  Put(r, 191, std::string("000000\0", 7));
  r[198] = 0;
  r[199] = ' ';
  return r;
}

// Records are numbered from 1, as in the index: record 2 is bytes 200 to 399. The file must hold n
// whole records, since nothing here checks its size.
Bytes Record(const Bytes& file, int n) {
  return Bytes(file.begin() + (n - 1) * 200, file.begin() + n * 200);
}

std::string Text(const Bytes& record, std::size_t offset, std::size_t width) {
  return std::string(record.begin() + offset, record.begin() + offset + width);
}

// A first run in an empty directory, answering with `call`, the time zone
// answers in turn and the printer type.
ScriptedUi FirstRun(std::string call, std::vector<std::string> time_zones, int printer) {
  ScriptedUi ui;
  ui.calls.push_back(call);
  for (auto& tz : time_zones) ui.inputs.push_back(tz);
  ui.printer_types.push_back(printer);
  EXPECT_EQ(RunSetup(ui), SetupEnd::kStored);
  return ui;
}

using SetupFlowTest = SetupDirTest;

TEST_F(SetupFlowTest, EmptyDirectoryGetsANewLogAndTheSettings) {
  ScriptedUi ui = FirstRun("W1AW  ", {"-5"}, 1);

  EXPECT_EQ(ReadBytes("KESTO.QSL"), Bytes(512, 0));
  EXPECT_TRUE(IndexEntries("QSL.IDX").empty());
  EXPECT_FALSE(Exists("SCRATCH.IDX"));

  const Bytes log = ReadBytes("KESTO.DAT");
  // Three records of 200 bytes: the control record and two samples. ASSERT stops here on another
  // size, because Record would slice past the end of a shorter file.
  ASSERT_EQ(log.size(), 600u);
  Bytes expected = HandMadeNewControlRecord();
  const Bytes control = Record(log, 1);
  // The settings change UserCall, TimeZone, PrinterType and SetupMark only.
  Put(expected, 89, "-5 ");
  expected[122] = 1;
  expected[199] = '1';
  // The six call bytes are taken from the file itself, so the comparison says nothing about them;
  // the UserCallText check and the one after it do.
  for (std::size_t i = 32; i < 38; ++i) expected[i] = control[i];
  EXPECT_EQ(control, expected);
  logdata::LogRecord stored;
  std::copy(control.begin(), control.end(), stored.begin());
  EXPECT_EQ(logdata::UserCallText(stored), "W1AW  ");
  EXPECT_NE(Text(control, 32, 4), "W1AW") << "the call is stored scrambled";
  EXPECT_EQ(Text(control, 38, 4), "    ");

  for (int n : {2, 3}) {
    const Bytes sample = Record(log, n);
    EXPECT_EQ(Text(sample, 18, 10), std::string("\0         ", 10)) << "Freq of record " << n;
    EXPECT_EQ(Text(sample, 28, 4), std::string(4, '\0'));
    EXPECT_EQ(sample[184], 13);
    EXPECT_EQ(sample[185], 0);
    EXPECT_EQ(Text(sample, 186, 5), std::string("1405\0", 5));
    EXPECT_EQ(Text(sample, 191, 7), std::string("030796\0", 7));
    EXPECT_EQ(sample[198], 0);
    EXPECT_EQ(sample[199], 0);
    // A call sign no station can hold, and a comment saying it may go.
    EXPECT_EQ(Text(sample, 0, 13), std::string(n == 2 ? "SAMPLEA" : "SAMPLEB") +
                                       std::string("\0     ", 6));
    EXPECT_NE(Text(sample, 83, 101).find("you may delete it"), std::string::npos) << n;
  }
  const auto keys = IndexEntries("KESTO.IDX");
  ASSERT_EQ(keys.size(), 2u);
  for (const auto& [key, record] : keys) {
    const Bytes sample = Record(log, record);
    const std::string call = Text(sample, 0, 13);
    EXPECT_EQ(key, call.substr(0, call.find('\0')));
  }
  EXPECT_NE(keys[0].second, keys[1].second);

  EXPECT_EQ(ui.shown.front(), "TextScreen");
  EXPECT_EQ(ui.Count("Newreg"), 1);
  EXPECT_EQ(ui.shown.back(), "Message : Thanks for using KESTO.");
}

TEST_F(SetupFlowTest, NewLogCopiesOnlyTheReferenceFilesTheDirectoryLacks) {
  WriteBytes(reference_dir_ / "DXCC.DAT", {'d'});
  WriteBytes(reference_dir_ / "BEAMHEAD.DAT", {'b'});
  WriteBytes("beamhead.dat", {'o'});  // the operator's own, kept
  ScriptedUi ui;
  ui.calls.push_back("W1AW");
  ui.inputs.push_back("0");
  ui.answers.push_back(platform::kAnswerNo);  // no headings now
  EXPECT_EQ(RunSetup(ui), SetupEnd::kStored);
  EXPECT_EQ(ReadBytes("DXCC.DAT"), Bytes{'d'});
  EXPECT_EQ(ReadBytes("beamhead.dat"), Bytes{'o'});
  EXPECT_FALSE(Exists("BEAMHEAD.DAT")) << "no second copy beside beamhead.dat";
}

TEST_F(SetupFlowTest, TimeZoneIsAskedAgainUntilItIsAProperValue) {
  platform::ClearToneLog();
  // AcceptTimeZone compares the answer with the text of its own number: "+1" reads as 0, "05" and
  // "5h" as 5, so none matches. "-10.5" reads back unchanged and rounds to -11, within -12 to 12,
  // so it is taken.
  ScriptedUi ui = FirstRun("K1ABC", {"+1", "05", "5h", "-10.5"}, 0);
  EXPECT_EQ(platform::ToneLog().size(), 6u) << "a two-tone alarm before each refusal";
  EXPECT_EQ(ui.Count("Input User time"), 4);
  EXPECT_EQ(ui.Count("Message User time: You must enter a proper value here"), 3);
  // The field is three characters wide, so the accepted "-10.5" is cut to "-10".
  EXPECT_EQ(Text(Record(ReadBytes("KESTO.DAT"), 1), 89, 3), "-10");
}

TEST_F(SetupFlowTest, SecondRunKeepsTheSettingsOnNoAndStillAsksThePrinter) {
  FirstRun("W1AW  ", {"-5"}, 2);
  const Bytes before = Record(ReadBytes("KESTO.DAT"), 1);

  ScriptedUi again;
  // The one No answers the call question; the calls and inputs stay empty because a kept call
  // skips the time zone too.
  again.answers.push_back(platform::kAnswerNo);
  EXPECT_EQ(RunSetup(again), SetupEnd::kStored);
  EXPECT_EQ(again.Count("Message Call change: W1AW, do you want to change your call sign?"), 1);
  EXPECT_EQ(again.Count("Newreg"), 0);
  EXPECT_EQ(again.Count("Input"), 0);
  // The printer type stored by the first run is the one offered again, and with no scripted choice
  // it has to come back unchanged for the record to match.
  EXPECT_EQ(again.Count("Setupprt 2"), 1);
  EXPECT_EQ(Record(ReadBytes("KESTO.DAT"), 1), before);
}

TEST_F(SetupFlowTest, YesToTheCallQuestionAsksCallAndTimeZoneAgain) {
  FirstRun("W1AW  ", {"-5"}, 0);
  ScriptedUi again;
  again.answers.push_back(platform::kAnswerYes);
  again.calls.push_back("DL1ABC");
  again.inputs.push_back("1");
  EXPECT_EQ(RunSetup(again), SetupEnd::kStored);
  logdata::LogRecord control;
  const Bytes bytes = Record(ReadBytes("KESTO.DAT"), 1);
  std::copy(bytes.begin(), bytes.end(), control.begin());
  EXPECT_EQ(logdata::UserCallText(control), "DL1ABC");
  EXPECT_EQ(logdata::TimeZoneText(control), "1  ");
}

// Esc (Cancel, Ctrl-C) at the call sign or at the time zone ends the run:
// a directory without a log is left as it was.
TEST_F(SetupFlowTest, EscAtTheFirstQuestionLeavesANewDirectoryAsItWas) {
  // Both rounds share one directory, so the first must leave it empty for the second to be a first
  // run too.
  for (bool at_time_zone : {false, true}) {
    ScriptedUi ui;
    ui.calls.push_back(at_time_zone ? std::optional<std::string>("W1AW  ") : std::nullopt);
    if (at_time_zone) ui.inputs.push_back("");  // what a cancelled input box gives
    EXPECT_EQ(RunSetup(ui), SetupEnd::kEndedByNewreg) << at_time_zone;
    // In the second round the call was already given, which shows that no file may remain until
    // the time zone is answered.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path())) << at_time_zone;
    EXPECT_EQ(ui.Count("Setupprt"), 0);
    EXPECT_EQ(ui.Count("Message"), 0) << "no \"proper value\" loop";
  }
}

TEST_F(SetupFlowTest, EscAtTheTimeZoneOfASecondRunKeepsTheSettings) {
  FirstRun("W1AW  ", {"-5"}, 0);
  const Bytes before = ReadBytes("KESTO.DAT");
  ScriptedUi again;
  again.answers.push_back(platform::kAnswerYes);
  again.calls.push_back("DL1ABC");
  again.inputs.push_back("");
  EXPECT_EQ(RunSetup(again), SetupEnd::kEndedByNewreg);
  EXPECT_EQ(ReadBytes("KESTO.DAT"), before);
  EXPECT_EQ(again.Count("Setupprt"), 0);
}

TEST_F(SetupFlowTest, OldVersionLeftoversAreRemovedOnlyOnYes) {
  const auto make_leftovers = [] {
    WriteBytes("kesto1st.EXE", {1});
    WriteBytes("KESTOVUE.exe", {1});
    WriteBytes("KESTOXYZ.exe", {1});  // not of the list
  };
  const std::string question =
      "Message Old KESTO: Files for an old version of KESTO have been found.\r\n"
      "Do you want them removed?";

  make_leftovers();
  ScriptedUi first;
  first.answers = {platform::kAnswerNo};
  first.calls.push_back("W1AW");
  first.inputs.push_back("0");
  EXPECT_EQ(RunSetup(first), SetupEnd::kStored);
  EXPECT_EQ(first.Count(question), 1);
  EXPECT_TRUE(Exists("kesto1st.EXE"));
  EXPECT_TRUE(Exists("KESTOVUE.exe"));

  ScriptedUi second;
  second.answers = {platform::kAnswerYes, platform::kAnswerNo};  // remove; keep the call
  EXPECT_EQ(RunSetup(second), SetupEnd::kStored);
  EXPECT_EQ(second.Count(question), 1);
  EXPECT_FALSE(Exists("kesto1st.EXE"));
  EXPECT_FALSE(Exists("KESTOVUE.exe"));
  EXPECT_TRUE(Exists("KESTOXYZ.exe"));

  ScriptedUi third;
  third.answers = {platform::kAnswerNo};  // only the call question is left
  EXPECT_EQ(RunSetup(third), SetupEnd::kStored);
  // KESTOXYZ.exe is still there, so a file outside the list must not raise the question either.
  EXPECT_EQ(third.Count(question), 0);
}

// A screen that checks, while the operator is at Newreg, whether another
// program could take the log.
class ProbingUi : public ScriptedUi {
 public:
  // Starts at a value the test does not expect, so a run that never reaches Setupprt fails.
  platform::LogLock::Status other_program = platform::LogLock::Status::kNoLog;
  // Asked once the log exists, new or not (a new directory's call sign is
  // asked before there is a log to lock).
  int Setupprt(int printer_type) override {
    // This second lock lives in the same process, so the probe depends on LogLock refusing a
    // second holder there too.
    platform::LogLock other;
    other_program = other.Take();
    return ScriptedUi::Setupprt(printer_type);
  }
};

TEST_F(SetupFlowTest, ALogInUseByAnotherProgramIsLeftUntouched) {
  ScriptedUi first;
  first.calls.push_back("W1AW");
  first.inputs.push_back("-5");
  ASSERT_EQ(RunSetup(first), SetupEnd::kStored);
  // A run that completed the directory before trying the lock would give itself away by making
  // this file again.
  std::filesystem::remove("KESTO.QSL");
  std::vector<std::pair<std::string, Bytes>> before;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    before.emplace_back(entry.path().filename().string(), ReadBytes(entry.path().string()));
  }
  // directory_iterator gives the entries in no fixed order, so both lists are sorted by name
  // before they are compared.
  std::sort(before.begin(), before.end());

  platform::LogLock kesto;  // another program with the log open
  // The listing was made before this lock, so taking it must leave no trace in the directory
  // either.
  ASSERT_EQ(kesto.Take(), platform::LogLock::Status::kHeld);
  ScriptedUi ui;
  platform::LogLock lock;
  EXPECT_EQ(RunSetup(ui, lock), SetupEnd::kLogInUse);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(lock.holder().pid, getpid());
  // The closing bracket is part of the search, so that pid 12 is not found in a message about 123.
  EXPECT_NE(lock.InUseMessage().find("process " + std::to_string(getpid()) + ")."),
            std::string::npos);
  std::vector<std::pair<std::string, Bytes>> after;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    after.emplace_back(entry.path().filename().string(), ReadBytes(entry.path().string()));
  }
  std::sort(after.begin(), after.end());
  EXPECT_TRUE(after == before);  // not even the missing KESTO.QSL was made
}

TEST_F(SetupFlowTest, TheLogIsLockedForTheWholeRun) {
  // The new log has to come first: the second round works on the file it leaves.
  for (bool existing_log : {false, true}) {
    SCOPED_TRACE(existing_log ? "existing log" : "new log");
    ProbingUi ui;
    ui.calls.push_back("W1AW");
    ui.inputs.push_back("-5");
    if (existing_log) ui.answers.push_back(platform::kAnswerYes);  // change the call
    ASSERT_EQ(RunSetup(ui), SetupEnd::kStored);
    EXPECT_EQ(ui.other_program, platform::LogLock::Status::kInUse);
    // RunSetup must have let go of the log when it returned, and this lock must do so at the end
    // of the round for the next run to succeed.
    platform::LogLock after;
    EXPECT_EQ(after.Take(), platform::LogLock::Status::kHeld);
  }
}

TEST_F(SetupFlowTest, AWriteProtectedLogIsReportedWithTheRealReasonBeforeAnythingIsAsked) {
  const struct {
    const char* what;
    bool existing_log;
    const char* expected;
  } cases[] = {
      {"read-only directory, no log yet", false,
       "vandrell: cannot write KESTO.DAT: Permission denied\n"},
      {"read-only log", true, "vandrell: cannot write KESTO.DAT: Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sub = std::string("case-") + (c.existing_log ? "log" : "empty");
    std::filesystem::create_directory(sub);
    std::filesystem::current_path(sub);
    if (c.existing_log) {
      ScriptedUi first;
      first.calls.push_back("W1AW");
      first.inputs.push_back("-5");
      ASSERT_EQ(RunSetup(first), SetupEnd::kStored);
      chmod("KESTO.DAT", 0444);
    } else {
      chmod(".", 0555);
    }
    // Others need search permission on dir_, or the child could not reach the subdirectory under a
    // different user.
    chmod(dir_.c_str(), 0755);
    const Bytes before = ReadBytes("KESTO.DAT");
    // Root may write despite the permission bits, so the run has to happen without privileges.
    const platform::testing::ChildRun run = platform::testing::RunUnprivileged([] {
      platform::SetProgramName("vandrell");
      ScriptedUi ui;
      RunSetup(ui);
      // Neither value is 2, so the expected exit code can only come from RunSetup ending the
      // process itself.
      return ui.shown.empty() ? 0 : 1;
    });
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.output, c.expected);
    EXPECT_EQ(ReadBytes("KESTO.DAT"), before);
    chmod(".", 0755);
    std::filesystem::current_path(dir_);
  }
}

}  // namespace
}  // namespace kesto::vandrell
