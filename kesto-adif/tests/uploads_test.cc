// The upload round: export what LoTW has not had yet, mark it uploaded, and
// the next export of the not-uploaded is empty; --since selects by time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adif/contact_time.h"
#include "kesto-adif/log_export.h"
#include "kesto-adif/tests/adif_fixture.h"
#include "kesto-adif/upload_status.h"

namespace kesto::adif::testing {
namespace {

// Helpers for selective exports: they build a selection, run the export inside a log's directory
// and reduce the resulting ADI text to its calls, so that a test can compare plain lists of calls.
class UploadsTest : public AdifTest {
 protected:
  static ExportSelection Since(long minutes) {
    ExportSelection s;
    s.since_minutes = minutes;
    return s;
  }
  static ExportSelection NotUploaded(const UploadService& service) {
    ExportSelection s;
    s.not_uploaded = service;
    return s;
  }
  // Reads the length in the CALL tag and takes that many characters after it. In "<CALL:3>A1A" the
  // tag starts at 0, the digits at 6 and ">" is at 7, so size is 3 and the call starts at 8. Each
  // record must hold a CALL field.
  static std::vector<std::string> CallsOf(const std::string& adi) {
    std::vector<std::string> calls;
    for (const std::string& r : Records(adi)) {
      const std::size_t at = r.find("<CALL:");
      const std::size_t end = r.find('>', at);
      const std::size_t size = std::stoul(r.substr(at + 6, end - at - 6));
      calls.push_back(r.substr(end + 1, size));
    }
    return calls;
  }

  static std::string ExportSelected(const std::filesystem::path& dir,
                                    const ExportSelection& selection) {
    return In(dir, [&] {
      const std::filesystem::path out = std::filesystem::current_path() / "sel.adi";
      std::string error;
      ExportLogToFile(out.string(), error, selection);
      EXPECT_EQ(error, "");
      std::string text = ReadFile(out);
      // Removed once it is read, so that the export does not stay among the log's own files, which
      // a test may compare as a whole.
      std::filesystem::remove(out);
      return text;
    });
  }
};

TEST_F(UploadsTest, SinceSelectsByTimeAndTheCommandLineForms) {
  // A1A and B1B are one minute apart across the turn of the year, C1C and D1D one minute apart on
  // the same day, so a bound that is off by a minute changes the list. E1E has no date and belongs
  // to none of the expected lists.
  MakeLog(log_, {Contact({.call = "A1A", .date = "123199", .time = "2359"}),
                 Contact({.call = "B1B", .date = "010100", .time = "0000"}),
                 Contact({.call = "C1C", .date = "031524", .time = "1844"}),
                 Contact({.call = "D1D", .date = "031524", .time = "1845"}),
                 Contact({.call = "E1E", .date = "", .time = "1845"})});
  struct Case {
    const char* since;
    std::vector<std::string> calls;
  } cases[] = {
      {"20000101", {"B1B", "C1C", "D1D"}},
      {"2024-03-15T18:45", {"D1D"}},
      {"20240315T1844", {"C1C", "D1D"}},
      {"19991231T23:59", {"A1A", "B1B", "C1C", "D1D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since);
    const std::optional<long> since = MinutesOfCommandLine(c.since);
    // Ends the test before an empty optional would be dereferenced.
    ASSERT_TRUE(since);
    EXPECT_EQ(CallsOf(ExportSelected(log_, Since(*since))), c.calls);
  }
  for (const char* bad : {"2024", "20241301", "20240101T24:00", "yesterday", "20240101T1"})
    EXPECT_FALSE(MinutesOfCommandLine(bad)) << bad;
}

TEST_F(UploadsTest, MarkUploadedAndTheNextNotUploadedExport) {
  MakeLog(log_, {Contact({.call = "A1A"}), Contact({.call = "B1B", .time = "1900"}),
                 Contact({.call = "C1C", .time = "2000"})});
  // Mixed case on purpose: the table of services holds "lotw".
  const UploadService lotw = *UploadServiceNamed("LoTW");
  const std::string first = ExportSelected(log_, NotUploaded(lotw));
  EXPECT_EQ(CallsOf(first), (std::vector<std::string>{"A1A", "B1B", "C1C"}));
  // Only the first two went up.
  const std::string uploaded = first.substr(0, first.find("<CALL:3>C1C"));
  MarkSummary s = In(log_, [&] { return MarkUploaded(uploaded, lotw, "20240320"); });
  ASSERT_EQ(s.fault, "");
  EXPECT_EQ(s.marked, 2);
  EXPECT_EQ(CallsOf(ExportSelected(log_, NotUploaded(lotw))), (std::vector<std::string>{"C1C"}));
  // Another service is not touched; the export writes the status back.
  EXPECT_EQ(CallsOf(ExportSelected(log_, NotUploaded(*UploadServiceNamed("eqsl")))).size(), 3u);
  const std::string all = Export(log_);
  EXPECT_NE(Records(all)[0].find("<LOTW_QSL_SENT:1>Y <LOTW_QSLSDATE:8>20240320"), std::string::npos)
      << Records(all)[0];
  // Twice: nothing more; a record not in the log is listed.
  const auto once = Files(log_);
  // The second run carries a later date, 20240321. Comparing the files with `once` afterwards
  // shows that the contacts already marked keep 20240320 and that the record not found adds
  // nothing.
  s = In(log_, [&] {
    return MarkUploaded(uploaded + "<CALL:4>Z9ZZ<QSO_DATE:8>20240101<TIME_ON:4>0000<EOR>", lotw,
                        "20240321");
  });
  EXPECT_EQ(s.marked, 0);
  EXPECT_EQ(s.already, 2);
  EXPECT_EQ(s.not_in_log, (std::vector<std::string>{"Z9ZZ 20240101 0000"}));
  EXPECT_EQ(Files(log_), once);
}

}  // namespace
}  // namespace kesto::adif::testing
