// Every write, fsync and rename of a report to its disk file and of a
// definition save failing in turn: the .PRT and the .RDF are always the old
// file or the whole new one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "kesto/reports/replacing_file.h"
#include "kesto/reports/report_definition.h"
#include "kesto/reports/report_generator.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "platform/headless_session.h"
#include "tests/support/fault_runs.h"
#include "tests/support/temp_dir.h"
#include "tools/demolog/call_signs.h"
#include "tools/demolog/demo_contacts.h"

namespace kesto::reports {
namespace {

// No one is there to answer, so Ask returns an empty string and the listing runs through
// unattended.
class QuietHost : public ReportHost {
 public:
  void Activity(const std::vector<std::string>&) override {}
  std::string Ask() override { return ""; }
};

// Commit is not part of ReportSink, so the generator can write through this class but cannot
// complete the file; the caller does that once GenerateReport has returned.
class FileSink : public ReportSink {
 public:
  explicit FileSink(const std::string& name) : file_(name) {}
  void Write(std::string_view bytes) override { file_.Write(bytes); }
  void Commit() { file_.Commit(); }

 private:
  ReplacingFile file_;
};

class ReportFaultTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    test_support::TempDirTest::SetUp();
    logdata::LogFile log(logdata::kLogFileName);
    // The control record goes in first, ahead of the contacts appended below, which makes it
    // record 1 of the log.
    log.current() = logdata::NewControlRecord();
    logdata::StoreSettings(log.current(), "W1AW", "5", 0);
    log.WriteControlRecord();
    demolog::DemoContactOptions options;
    options.contacts = 300;
    demolog::GenerateContacts(options, demolog::BuiltInCallSigns(),
                              [&](std::int32_t, const logdata::LogRecord& c) {
                                log.current() = c;
                                log.AppendRecord();
                              });
  }

  platform::HeadlessSession session_;
};

TEST_F(ReportFaultTest, AReportFileIsTheOldOrTheWholeNewListing) {
  test_support::ExpectOldOrNewFile(
      [] {
        // The lambda opens the log, the index buffers and the sink anew on each call, so none of
        // these objects carries state over from a run that was made to fail.
        auto d = ReadDefinitionFile(KESTO_DATA_SOURCE_DIR "/ByCall_N.rdf", kGeneratorLines);
        logdata::LogFile log(logdata::kLogFileName);
        index::IndexBuffers buffers;
        QuietHost host;
        FileSink sink("BYCALL_N.PRT");
        // The clock is fixed because the listing prints the time: with the real time, two whole
        // runs could differ.
        ReportContext context{log, buffers, "W1AW  ", {1996, 1, 1, 12, 0, 0}};
        GenerateReport(*d, context, host, sink);
        sink.Commit();
        return 0;
      },
      "BYCALL_N.PRT");
}

TEST_F(ReportFaultTest, ADefinitionSaveIsTheOldOrTheNewDefinition) {
  test_support::ExpectOldOrNewFile(
      [] {
        auto d = ReadDefinitionFile(KESTO_DATA_SOURCE_DIR "/ByCall_N.rdf", kGeneratorLines);
        // The content is a built-in definition, so the new file to compare against is the same in
        // each run.
        WriteDefinitionFile("MINE", *d);
        return 0;
      },
      "MINE.RDF");
}

}  // namespace
}  // namespace kesto::reports
