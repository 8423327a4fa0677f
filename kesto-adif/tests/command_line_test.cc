// The program itself: its commands, the log directory argument, file names
// in any case, messages and exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <string>

#include "kesto-adif/tests/adif_fixture.h"
#include "platform/terminal/cp437_letters.h"

namespace kesto::adif::testing {
namespace {

// What one run of the program left: its exit status, or -1 when the shell that ran it did not exit
// normally, and all it wrote to the two streams.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Runs kesto-adif with `args` (already quoted) in the temporary directory.
Result RunProgram(const std::filesystem::path& dir, const std::string& args) {
  const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
  // The shell changes directory before it starts the program, so relative names in `args` resolve
  // in `dir`, while the redirections use full paths. `args` goes in bare and the shell splits it:
  // "export a b" arrives as three words.
  const std::string command = "cd '" + dir.string() + "' && '" KESTO_ADIF_BINARY "' " + args +
                              " >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
  // The captures are read into `r` before this, and removed so that they do not stay among the
  // files of the test directory.
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

// Separates two kinds of failure: status 2 with the usage text for a command line that cannot be
// understood, and status 1 with a plain message for a well-formed command that finds no log to
// work on. Help is no failure, so it goes to standard output with status 0.
TEST_F(AdifTest, CommandsStatusAndMessages) {
  Result r = RunProgram(temp_.path(), "--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(
      r.out.find("kesto-adif export [-o FILE] [--since DATE[THH:MM]] [--not-uploaded SERVICE]"),
      std::string::npos);
  EXPECT_NE(r.out.find("kesto-adif import [--dry-run] [--strict] FILE [LOG-DIRECTORY]"),
            std::string::npos);
  // Covers a missing command, an unknown one, an unknown option, an option without its value,
  // missing and surplus arguments, and values of the right shape but out of range, such as month
  // 13 and hour 25.
  for (const char* bad : {"", "frobnicate", "export -x", "export -o", "import", "export a b",
                          "export --since 2024-13-01", "export --since 20240101T2500",
                          "export --not-uploaded qrz", "mark-uploaded lotw", "confirm"}) {
    r = RunProgram(temp_.path(), bad);
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("usage: kesto-adif"), std::string::npos) << bad;
  }
  r = RunProgram(temp_.path(), "export nowhere");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot enter the log directory nowhere"), std::string::npos);
  // Without a directory argument the program looks in the current directory, here the temporary
  // one, which holds no KESTO.DAT.
  r = RunProgram(temp_.path(), "export");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("there is no log (KESTO.DAT) here"), std::string::npos);
}

// Takes two contacts out of one log and into an empty one, then feeds the second log bad input.
// The steps build on each other: out.adi from the export is the input of both the dry run and the
// real import.
TEST_F(AdifTest, ExportAndImportThroughTheProgram) {
  // A log whose files carry lower-case names, as a copy from another system
  // may leave them.
  MakeLog(log_, {Contact({.call = "K1ABC", .mode = 40}), Contact({.call = "K2ABC"})});
  for (const char* name : {"KESTO.DAT", "KESTO.IDX", "QSL.IDX", "KESTO.QSL"}) {
    std::string lower = name;
    for (char& c : lower)
      c = static_cast<char>(platform::Cp437ToLower(static_cast<std::uint8_t>(c)));
    std::filesystem::rename(log_ / name, log_ / lower);
  }
  Result r = RunProgram(temp_.path(), "export log");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(r.out).size(), 2u);
  // The ADIF text itself is on standard output here, so the count has to go to standard error,
  // where it cannot mix with the records.
  EXPECT_EQ(r.err, "kesto-adif: exported 2 contacts (0 deleted contacts left out)\n");

  // -o names a file from where the program was started.
  r = RunProgram(temp_.path(), "export -o out.adi log");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string adi = ReadFile(temp_.path() / "out.adi");
  EXPECT_EQ(Records(adi).size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "out.adi.kesto-adif.tmp"));

  MakeLog(temp_.path() / "fresh", {});
  r = RunProgram(temp_.path(), "import --dry-run out.adi fresh");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("would be added: 2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing written (--dry-run)"), std::string::npos) << r.err;
  // The dry run must leave the log without contacts, or the import below would meet duplicates
  // instead of adding two.
  EXPECT_TRUE(StoredContacts(temp_.path() / "fresh").empty());

  r = RunProgram(temp_.path(), "import out.adi fresh");
  EXPECT_EQ(r.status, 0) << r.err;
  // Record 1 is the control record, so the first contacts of an empty log become records 2 and 3.
  EXPECT_EQ(r.err,
            "kesto-adif: out.adi: 2 records read\n  added: 2 (records 2 to 3)\n"
            "  duplicates skipped: 0\n");
  // Skipping 200 bytes passes over the control record; the contacts after it must be the same byte
  // for byte after the trip through ADIF.
  EXPECT_EQ(ReadFile(temp_.path() / "fresh" / "KESTO.DAT").substr(200),
            ReadFile(log_ / "kesto.dat").substr(200));

  // The call field takes 12 bytes, 8 for its tag and 4 for W1AW, so the faulty tag starts at byte
  // 12 counted from 0. Only 9 bytes follow that tag, far fewer than the 80 it announces.
  WriteFile(temp_.path() / "bad.adi", "<CALL:4>W1AW<QSO_DATE:80>2024<EOR>");
  r = RunProgram(temp_.path(), "import bad.adi fresh");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "kesto-adif: bad.adi: line 1, byte 12: the field <QSO_DATE> gives the length 80, "
            "which runs past the end of the file\n"
            "kesto-adif: nothing was imported; the log is unchanged\n");
  r = RunProgram(temp_.path(), "import missing.adi fresh");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos);

  // The options of the usage line are taken on the command line.
  WriteFile(temp_.path() / "old.adi", "<CALL:4>W1AW<QSO_DATE:8>19700101<EOR>");
  // The year 1970 lies outside 1980 to 2079. With --strict that fails the import; without it the
  // run succeeds and names the record by its line.
  r = RunProgram(temp_.path(), "import --strict old.adi fresh");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("is not a date from 1980 to 2079"), std::string::npos) << r.err;
  r = RunProgram(temp_.path(), "import old.adi fresh");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("line 1: W1AW 19700101"), std::string::npos) << r.err;
  for (const char* good : {"export --since 20240101 log", "export --not-uploaded lotw log"}) {
    r = RunProgram(temp_.path(), good);
    EXPECT_EQ(r.status, 0) << good << ": " << r.err;
  }
}

// A full disk (a file size limit 16 bytes past the log's end) while a few
// contacts go in: nothing of them stays, the earlier ones do, and the exit
// status says the write failed.
TEST_F(AdifTest, AFullDiskUndoesTheImportAndExitsWithTheWriteFailedStatus) {
  std::vector<logdata::LogRecord> existing;
  for (int i = 0; i < 45; ++i) existing.push_back(Contact({.call = "K" + std::to_string(i) + "AB"}));
  MakeLog(log_, existing);  // 46 records: 9,200 bytes, 16 short of 9 KiB
  std::map<std::string, std::string> before;
  for (const char* name : {"KESTO.DAT", "KESTO.IDX", "QSL.IDX", "KESTO.QSL"})
    before[name] = ReadFile(log_ / name);
  ASSERT_EQ(before["KESTO.DAT"].size(), 9200u);
  WriteFile(temp_.path() / "two.adi",
            "<CALL:5>G3XYZ<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>\n"
            "<CALL:5>G4XYZ<QSO_DATE:8>20240101<TIME_ON:4>1300<EOR>\n");
  const std::string out = (temp_.path() / "stderr").string();
  // The limit of bash's ulimit -f counts units of 1,024 bytes, so 9 allows 9,216. Ignoring XFSZ,
  // which exec passes on to the program, turns a write past the limit into an error it can handle;
  // otherwise the signal would kill it. The log has 16 bytes of room, and one contact needs 200.
  const std::string command = "cd '" + temp_.path().string() +
                              "' && bash -c \"trap '' XFSZ; ulimit -f 9; exec '" KESTO_ADIF_BINARY
                              "' import two.adi log\" 2>'" + out + "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  // Status 4 sets a failed write apart from the 1 and 2 of the other failures.
  EXPECT_EQ(WEXITSTATUS(raw), 4);
  const std::string err = ReadFile(out);
  EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
  EXPECT_NE(err.find("nothing was imported; the log is unchanged"), std::string::npos) << err;
  // The indexes and statistics are compared as well as the log, since a key left behind would
  // point to a record that is no longer there.
  for (const auto& [name, bytes] : before) EXPECT_EQ(ReadFile(log_ / name), bytes) << name;
  EXPECT_FALSE(std::filesystem::exists(log_ / "KESTO.ADD"));
}

}  // namespace
}  // namespace kesto::adif::testing
