// The check reads a file in pieces on several threads: whatever the pieces
// and threads, the summary, the fault and every file of the log are those of
// one thread reading the whole file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto-adif/tests/adif_fixture.h"

namespace kesto::adif::testing {
namespace {

class ImportPiecesTest : public AdifTest {
 protected:
  struct Outcome {
    std::string summary;
    std::map<std::string, std::string> files;
  };

  // Imports `adi` into a new log of `existing` contacts in pieces of
  // `bytes` on `threads` threads.
  Outcome ImportInPieces(const std::string& adi, const std::vector<logdata::LogRecord>& existing,
                         unsigned threads, std::size_t bytes, bool dry_run = false) {
    const std::filesystem::path dir = temp_.path() / ("log" + std::to_string(runs_++));
    MakeLog(dir, existing);
    ImportOptions options{.dry_run = dry_run, .file_name = "in.adi"};
    options.threads = threads;
    options.piece_bytes = bytes;
    const ImportSummary summary = In(dir, [&] { return ImportLog(adi, options); });
    return {SummaryText(summary, options), LogFileBytes(dir)};
  }

  int runs_ = 0;
};

// Records of every kind the summary counts, with values that hold the text
// of an end of record and lines that end in CR LF.
std::string MixedFile(int records) {
  std::string adi = "A logger's export <with> text\r\n<PROGRAMID:9>X<EOR>Y<EOH>\r\n";
  for (int i = 0; i < records; ++i) {
    std::string r = "<CALL:6>K" + std::to_string(10000 + i % 997) + "<QSO_DATE:8>2024" +
                    (i % 2 ? "0101" : "0202") + (i % 13 ? "<MODE:3>SSB" : "<MODE:4>WEFX");
    if (i % 11 != 0) r += "<TIME_ON:4>1" + std::to_string(100 + i % 50).substr(1) + "0";
    if (i % 3 == 0) r += "<COMMENT:11>see <eor> x";
    if (i % 5 == 0) r += "\r\n<GRIDSQUARE:4>JO22<NOTES:7><EOR>\r\n";
    if (i % 13 == 0) r += "<RST_SENT:3>abc";
    if (i % 17 == 0) r = "<call:4>w1aw<qso_date:8>19700101<eor>";  // skipped, its date
    adi += r + "<EOR>\r\n";
  }
  return adi;
}

TEST_F(ImportPiecesTest, AnyPiecesOnAnyThreadsImportAsOneReader) {
  std::vector<logdata::LogRecord> few, many;
  few.push_back(Contact({.call = "K10003", .date = "010124", .time = "1030", .freq = ""}));
  for (int i = 0; i < 2000; ++i) many.push_back(Contact({.call = "SM" + std::to_string(i) + "X"}));
  // The one step, the logbook's adds (fewer than a sixteenth of the log).
  for (const auto& [existing, adi] : {std::pair{&few, MixedFile(400)}, {&many, MixedFile(110)}}) {
    SCOPED_TRACE(existing->size());
    for (bool dry_run : {false, true}) {
      const Outcome one = ImportInPieces(adi, *existing, 1, adi.size() + 1, dry_run);
      EXPECT_NE(one.summary.find("duplicates skipped: "), std::string::npos) << one.summary;
      EXPECT_NE(one.summary.find("skipped, a date the log cannot hold"), std::string::npos);
      EXPECT_NE(one.summary.find("GRIDSQUARE: "), std::string::npos) << one.summary;
      EXPECT_NE(one.summary.find("RST_SENT is not a number"), std::string::npos) << one.summary;
      EXPECT_NE(one.summary.find("[WEFX]: "), std::string::npos) << one.summary;
      for (const auto& [threads, bytes] :
           std::vector<std::pair<unsigned, std::size_t>>{{1, 50}, {4, 50}, {3, 997}, {8, 1}}) {
        const Outcome pieces = ImportInPieces(adi, *existing, threads, bytes, dry_run);
        EXPECT_EQ(pieces.summary, one.summary) << threads << " threads, " << bytes;
        EXPECT_TRUE(pieces.files == one.files) << threads << " threads, " << bytes;
      }
    }
  }
}

TEST_F(ImportPiecesTest, TheFirstFaultIsTheOneReported) {
  const std::string good = MixedFile(300);
  for (const std::string& adi :
       {good + "<CALL:4>W1AW<QSO_DATE:80>2024<EOR>",  // a reader's fault at the end
        good.substr(0, good.size() / 2) + "<CALL:4>W1AW<EOR>\r\n" + good,  // a record's fault
        good.substr(0, good.size() / 3) + "<CALL>" + good +
            "<call:4>w1aw<qso_date:8>19700101<eor>"}) {
    const Outcome one = ImportInPieces(adi, {}, 1, adi.size() + 1);
    EXPECT_NE(one.summary.find("nothing was imported"), std::string::npos) << one.summary;
    for (std::size_t bytes : {40, 700}) {
      const Outcome pieces = ImportInPieces(adi, {}, 4, bytes);
      EXPECT_EQ(pieces.summary, one.summary);
      EXPECT_TRUE(pieces.files == one.files);
    }
  }
}

}  // namespace
}  // namespace kesto::adif::testing
