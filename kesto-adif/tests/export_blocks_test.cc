// The export made in blocks on several threads gives the bytes of the plain
// one-thread run, whatever the blocks and the selection; a write that fails
// part way is reported and replaces nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kesto-adif/log_export.h"
#include "kesto-adif/tests/adif_fixture.h"
#include "kesto-adif/upload_status.h"

namespace kesto::adif::testing {
namespace {

// New contacts, every fifth with fields the record has no place for (kept
// in the companion), one of them a long one.
std::string AdiWithExtras(int count) {
  std::string adi;
  for (int i = 0; i < count; ++i) {
    adi += "<CALL:6>G" + std::to_string(1000 + i) +
           "X<QSO_DATE:8>20240315<TIME_ON:6>184512<MODE:3>FT8<FREQ:9>14.075123";
    if (i % 5 == 0) adi += "<GRIDSQUARE:4>JO62<TX_PWR:2>50";
    if (i == 7) adi += "<NOTES:2500>" + std::string(2500, 'n');  // longer than a record's array
    adi += "<EOR>\n";
  }
  return adi;
}

class ExportBlocksTest : public AdifTest {
 protected:
  // The export's text after the header (the header carries the time) and
  // its counts, for one plan.
  struct Run {
    std::string records;
    ExportCounts counts;
  };
  Run ExportWith(const ExportSelection& selection, const ExportPlan& plan) {
    return In(log_, [&] {
      std::string error;
      Run run;
      run.counts = ExportLogToFile("plan.adi", error, selection, plan);
      EXPECT_EQ(error, "");
      const std::string text = ReadFile("plan.adi");
      std::filesystem::remove("plan.adi");
      const std::size_t eoh = text.find("<EOH>\r\n");
      EXPECT_NE(eoh, std::string::npos);
      run.records = text.substr(eoh);
      return run;
    });
  }

  // A log of several hundred contacts: every kind (a deleted one in each
  // round), then imported ones with companion fields among them.
  void MakeLargeLog() {
    std::vector<logdata::LogRecord> contacts;
    for (int round = 0; round < 3; ++round)
      for (const logdata::LogRecord& c : EveryKindOfContact()) contacts.push_back(c);
    MakeLog(log_, contacts);
    ASSERT_EQ(Import(log_, AdiWithExtras(150)).added, 150);
  }
};

TEST_F(ExportBlocksTest, EveryPlanGivesThePlainRunsBytes) {
  MakeLargeLog();
  ExportSelection all, since, not_uploaded;
  since.since_minutes = 15'778'080;  // 2000-01-01 00:00 UTC
  not_uploaded.not_uploaded = *UploadServiceNamed("lotw");
  for (const ExportSelection* selection : {&all, &since, &not_uploaded}) {
    const Run plain = ExportWith(*selection, {.threads = 1, .block_records = 1 << 30});
    ASSERT_GT(plain.counts.contacts, 200);
    ASSERT_GT(plain.counts.deleted, 0);
    EXPECT_NE(plain.records.find("<GRIDSQUARE:4>JO62"), std::string::npos);
    EXPECT_NE(plain.records.find("<NOTES:2500>" + std::string(2500, 'n') + " <EOR>\r\n"),
              std::string::npos);
    for (const ExportPlan plan : {ExportPlan{.threads = 4, .block_records = 7},
                                  ExportPlan{.threads = 3, .block_records = 1},
                                  ExportPlan{.threads = 2, .block_records = 100},
                                  ExportPlan{.threads = 1, .block_records = 5}, ExportPlan{}}) {
      SCOPED_TRACE("threads " + std::to_string(plan.threads) + ", blocks of " +
                   std::to_string(plan.block_records));
      const Run run = ExportWith(*selection, plan);
      EXPECT_EQ(run.records, plain.records);
      EXPECT_EQ(run.counts.contacts, plain.counts.contacts);
      EXPECT_EQ(run.counts.deleted, plain.counts.deleted);
      EXPECT_EQ(run.counts.not_selected, plain.counts.not_selected);
      EXPECT_EQ(run.counts.inexact, plain.counts.inexact);
      EXPECT_EQ(run.counts.mode_without_adif, plain.counts.mode_without_adif);
      EXPECT_EQ(run.counts.date_not_a_date, plain.counts.date_not_a_date);
    }
  }
}

TEST_F(ExportBlocksTest, AWriteThatFailsPartWayIsReportedAndReplacesNothing) {
  MakeLargeLog();
  for (const ExportPlan plan : {ExportPlan{.threads = 1, .block_records = 5},
                                ExportPlan{.threads = 4, .block_records = 5}}) {
    // A full device: nothing of it can be written.
    In(log_, [&] {
      const int fd = open("/dev/full", O_WRONLY);
      EXPECT_GE(fd, 0);
      std::string error;
      ExportLog(fd, error, {}, plan);
      close(fd);
      EXPECT_EQ(error, "cannot write the ADIF output: No space left on device");
      return 0;
    });
    // A file that may grow to 20,000 bytes: the header and some blocks go
    // in, then the writes fail; the earlier file stays.
    WriteFile(log_ / "out.adi", "earlier");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{20'000, 20'000};
      setrlimit(RLIMIT_FSIZE, &limit);
      if (chdir(log_.c_str()) != 0) _exit(2);
      std::string error;
      ExportLogToFile("out.adi", error, {}, plan);
      _exit(error == "cannot write the ADIF output: File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFile(log_ / "out.adi"), "earlier");
    for (const auto& e : std::filesystem::directory_iterator(log_))
      EXPECT_EQ(e.path().filename().string().find(".KESTO-ADIF"), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace kesto::adif::testing
