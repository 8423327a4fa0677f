// A kill -9 at many moments of a report to its disk file: afterwards the .PRT
// is always the old listing or the whole new one, never a part of it.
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

#include "kesto/reports/replacing_file.h"
#include "kesto/reports/report_definition.h"
#include "kesto/reports/report_generator.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "platform/file_names.h"
#include "platform/headless_session.h"
#include "tools/demolog/call_signs.h"
#include "tools/demolog/demo_contacts.h"

namespace kesto::reports {
namespace {

// Write hands bytes on but never commits. Run calls Commit itself after GenerateReport has
// returned, so the finished listing takes the .PRT name in one late step.
class FileSink : public ReportSink {
 public:
  explicit FileSink(const std::string& name) : file_(name) {}
  void Write(std::string_view bytes) override { file_.Write(bytes); }
  void Commit() { file_.Commit(); }

 private:
  ReplacingFile file_;
};

class QuietHost : public ReportHost {
 public:
  void Activity(const std::vector<std::string>&) override {}
  std::string Ask() override { return ""; }
};

// Binary mode keeps each CR LF as it is on disk. A file that can't be opened reads as an empty
// string, which the test counts as damaged.
std::string ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReportKillTest : public ::testing::Test {
 protected:
  // The control record goes in before the contacts, all through the one current record. `log`
  // closes when SetUp ends, so Run opens the log anew.
  void SetUp() override {
    logdata::LogFile log(logdata::kLogFileName);
    log.current() = logdata::NewControlRecord();
    logdata::StoreSettings(log.current(), "W1AW", "5", 0);
    log.WriteControlRecord();
    demolog::DemoContactOptions options;
    options.contacts = 20000;
    demolog::GenerateContacts(options, demolog::BuiltInCallSigns(),
                              [&](std::int32_t, const logdata::LogRecord& c) {
                                log.current() = c;
                                log.AppendRecord();
                              });
  }
  // One whole run of the call-sorted report to BYCALL_N.PRT.
  static void Run() {
    auto d = ReadDefinitionFile(KESTO_DATA_SOURCE_DIR "/ByCall_N.rdf", kGeneratorLines);
    logdata::LogFile log(logdata::kLogFileName);
    index::IndexBuffers buffers;
    QuietHost host;
    FileSink sink("BYCALL_N.PRT");
    // The fixed moment makes every run print the same bytes; a real clock could make a whole new
    // listing differ from `fresh`.
    ReportContext context{log, buffers, "W1AW  ", {1996, 1, 1, 12, 0, 0}};
    GenerateReport(*d, context, host, sink);
    sink.Commit();
  }
  static void RunAndKill(long us) {
    const pid_t pid = fork();
    if (pid == 0) {
      // _exit ends the child here, so it doesn't go on into the parent's test code or run its exit
      // handlers.
      Run();
      _exit(0);
    }
    // Splits microseconds into seconds and nanoseconds: 2500000 gives 2 s and 500000000 ns.
    struct timespec ts = {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&ts, nullptr);
    // A child that has already finished stays a zombie until waitpid, so the signal then changes
    // nothing and the pid can't yet belong to another process.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  platform::HeadlessSession session_;
};

TEST_F(ReportKillTest, AKillAtAnyMomentLeavesTheOldOrTheWholeNewListing) {
  const auto started = std::chrono::steady_clock::now();
  Run();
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
      // Each round starts from the old listing. The inner scope closes the stream, so the text is
      // in the file before the fork.
      std::ofstream out("BYCALL_N.PRT", std::ios::binary | std::ios::trunc);
      out << old;
    }
    // Spreads the kills from 1/20 of the measured run (i = 0: 3/60) to one and a half times it (i
    // = 29: 90/60), so the late rounds also reach past the commit.
    RunAndKill(run_us * (i + 1) * 3 / (2 * kMoments));
    const std::string now = ReadBytes("BYCALL_N.PRT");
    const char* what = now == old ? "old" : now == fresh ? "new" : "damaged";
    ++seen[what];
    ASSERT_NE(std::string(what), "damaged") << "killed at moment " << i << " of " << kMoments;
  }
  // The counts are recorded and not asserted, since they depend on the machine's timing.
  RecordProperty("old", seen["old"]);
  RecordProperty("new", seen["new"]);
  // The work file a kill leaves is taken over by the next run.
  Run();
  EXPECT_EQ(ReadBytes("BYCALL_N.PRT"), fresh);
  EXPECT_FALSE(platform::FileExists("BYCALL_N.PRT.$$$"));
}

}  // namespace
}  // namespace kesto::reports
