// A kill -9 at many moments of a report to its disk file, and each write,
// fsync and rename of a report or of a definition save failing in turn:
// afterwards the .PRT (or the .RDF) is always the old file or the whole new
// one, never a part of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "kesto/output/replacing_file.h"
#include "kesto/reports/report_definition.h"
#include "kesto/reports/report_generator.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "platform/files/file_names.h"
#include "platform/terminal/headless_session.h"
#include "tests/support/fault_runs.h"
#include "tests/support/temp_dir.h"
#include "tools/demolog/call_signs.h"
#include "tools/demolog/demo_contacts.h"

namespace kesto::reports {
namespace {

// Answers each question with an empty string, so a run does not wait for input and its duration
// can be measured and cut short.
class QuietHost : public ReportHost {
 public:
  void Activity(const std::vector<std::string>&) override {}
  std::string Ask() override { return ""; }
};

std::string ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A log of demo contacts in the current directory.
void WriteDemoLog(int contacts) {
  logdata::LogFile log(logdata::kLogFileName);
  log.current() = logdata::NewControlRecord();
  logdata::StoreSettings(log.current(), "W1AW", "5", 0);
  log.WriteControlRecord();
  demolog::DemoContactOptions options;
  options.contacts = contacts;
  demolog::GenerateContacts(options, demolog::BuiltInCallSigns(),
                            [&](std::int32_t, const logdata::LogRecord& c) {
                              log.current() = c;
                              log.AppendRecord();
                            });
}

// One whole run of the call-sorted report to BYCALL_N.PRT.
void RunByCallReport() {
  // Reads the definition and opens the log and buffers anew, so it can run in the test's own
  // process or in a forked child. The listing's time is fixed, which lets a later run be compared
  // byte for byte with an earlier one.
  auto d = ReadDefinitionFile(KESTO_DATA_SOURCE_DIR "/ByCall_N.rdf", kGeneratorLines);
  logdata::LogFile log(logdata::kLogFileName);
  index::IndexBuffers buffers;
  QuietHost host;
  output::ReplacingFile sink("BYCALL_N.PRT");
  ReportContext context{log, buffers, "W1AW  ", {1996, 1, 1, 12, 0, 0}};
  GenerateReport(*d, context, host, sink);
  // The new listing takes its place as BYCALL_N.PRT here; a run ended before this must leave the
  // old one.
  sink.Commit();
}

class ReportKillTest : public ::testing::Test {
 protected:
  // 20000 contacts make the listing over a million bytes long, which gives the kills a run long
  // enough to land in.
  void SetUp() override { WriteDemoLog(20000); }
  static void RunAndKill(long us) {
    const pid_t pid = fork();
    if (pid == 0) {
      RunByCallReport();
      // _exit ends the child without running the exit handlers it inherited from the test process.
      _exit(0);
    }
    struct timespec ts = {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&ts, nullptr);
    // A child that has already finished stays a zombie until waitpid, so its pid cannot have
    // passed to another process and the signal does no harm. Waiting also means the child is gone
    // before its file is read.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  platform::HeadlessSession session_;
};

TEST_F(ReportKillTest, AKillAtAnyMomentLeavesTheOldOrTheWholeNewListing) {
  const auto started = std::chrono::steady_clock::now();
  RunByCallReport();
  const long run_us = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - started)
                                            .count());
  const std::string fresh = ReadBytes("BYCALL_N.PRT");
  ASSERT_GT(fresh.size(), 1000000u);
  const std::string old = "an older listing\r\n";

  std::map<std::string, int> seen;
  constexpr int kMoments = 30;
  for (int i = 0; i < kMoments; ++i) {
    {
      std::ofstream out("BYCALL_N.PRT", std::ios::binary | std::ios::trunc);
      out << old;
    }
    // The waits grow in equal steps from 5% to 150% of the measured run: for 1,000,000
    // microseconds, from 50,000 to 1,500,000. The later ones leave time for the child to finish
    // and put the new listing in place.
    RunAndKill(run_us * (i + 1) * 3 / (2 * kMoments));
    const std::string now = ReadBytes("BYCALL_N.PRT");
    // A missing or empty file counts as damaged too, since it equals neither text.
    const char* what = now == old ? "old" : now == fresh ? "new" : "damaged";
    ++seen[what];
    ASSERT_NE(std::string(what), "damaged") << "killed at moment " << i << " of " << kMoments;
  }
  // The counts are recorded but not asserted, because where a kill lands depends on the speed of
  // the machine.
  RecordProperty("old", seen["old"]);
  RecordProperty("new", seen["new"]);
  // The work file a kill leaves is taken over by the next run.
  RunByCallReport();
  EXPECT_EQ(ReadBytes("BYCALL_N.PRT"), fresh);
  EXPECT_FALSE(platform::FileExists("BYCALL_N.PRT.$$$"));
}

class ReportFaultTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    test_support::TempDirTest::SetUp();
    // The report is run again for each failing call, so this log is kept far smaller than the one
    // for the kills.
    WriteDemoLog(300);
  }
  platform::HeadlessSession session_;
};

TEST_F(ReportFaultTest, AReportFileIsTheOldOrTheWholeNewListing) {
  test_support::ExpectOldOrNewFile(
      [] {
        RunByCallReport();
        return 0;
      },
      "BYCALL_N.PRT");
}

TEST_F(ReportFaultTest, ADefinitionSaveIsTheOldOrTheNewDefinition) {
  test_support::ExpectOldOrNewFile(
      [] {
        auto d = ReadDefinitionFile(KESTO_DATA_SOURCE_DIR "/ByCall_N.rdf", kGeneratorLines);
        WriteDefinitionFile("MINE", *d);
        return 0;
      },
      "MINE.RDF");
}

}  // namespace
}  // namespace kesto::reports
