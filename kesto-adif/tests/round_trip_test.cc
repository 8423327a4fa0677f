// Export, import into a fresh log, export again: the two exports agree record
// for record and the imported contacts are the stored bytes of the original.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto-adif/tests/adif_fixture.h"

namespace kesto::adif::testing {
namespace {

TEST_F(AdifTest, ExportImportExportGivesTheStoredBytesBack) {
  const std::vector<logdata::LogRecord> contacts = EveryKindOfContact();
  MakeLog(log_, contacts);
  ExportCounts first_counts;
  const std::string first = Export(log_, &first_counts);
  EXPECT_EQ(first_counts.contacts, static_cast<long>(contacts.size()) - 1);
  EXPECT_EQ(first_counts.deleted, 1);
  EXPECT_GT(first_counts.inexact, 0);
  EXPECT_EQ(first_counts.date_not_a_date, 2);
  EXPECT_EQ(first_counts.time_not_a_time, 0);  // 24:00 goes as 0000 of the next day
  EXPECT_EQ(first_counts.freq_not_a_number, 1);

  const std::filesystem::path fresh = temp_.path() / "fresh";
  MakeLog(fresh, {});
  const ImportSummary summary = Import(fresh, first);
  ASSERT_EQ(summary.fault, "");
  // What a typed box would refuse does not come back from KESTO's own
  // fields: the two contacts without a date are skipped and listed, the
  // frequency "abc" is left empty, the lower-case call is upper-cased.
  // Everything else comes back byte for byte (the time of 2400 too: the box
  // takes it for the end of a day).
  EXPECT_EQ(summary.read, first_counts.contacts);
  EXPECT_EQ(summary.added, first_counts.contacts - 2);
  ASSERT_EQ(summary.skipped_dates.size(), 2u);
  EXPECT_NE(summary.skipped_dates[0].find("OH4XX 133199"), std::string::npos);
  EXPECT_EQ(summary.duplicates, 0);
  EXPECT_TRUE(summary.dropped.empty());
  EXPECT_EQ(summary.problems.size(), 2u);
  const auto refused = [](std::string_view record_or_call) {
    for (std::string_view call : {"OH3XX", "OH4XX", "OH5XX", "oh7xx", "OH7XX"})
      if (record_or_call.find(call) != std::string_view::npos) return true;
    return false;
  };

  const std::string second = Export(fresh);
  std::vector<std::string> first_sound, second_sound;
  for (const std::string& r : Records(first))
    if (!refused(r)) first_sound.push_back(r);
  for (const std::string& r : Records(second))
    if (!refused(r)) second_sound.push_back(r);
  EXPECT_EQ(second_sound, first_sound);
  ASSERT_EQ(Records(first).size(), contacts.size() - 1);
  EXPECT_EQ(Records(second).size(), contacts.size() - 3);

  std::vector<std::string> live;
  for (const std::string& stored : StoredContacts(log_))
    if (static_cast<unsigned char>(stored[198]) != 255 && !refused(stored.substr(0, 13)))
      live.push_back(stored);
  std::vector<std::string> imported;
  for (const std::string& stored : StoredContacts(fresh))
    if (!refused(stored.substr(0, 13))) imported.push_back(stored);
  ASSERT_EQ(imported.size(), live.size());
  for (std::size_t i = 0; i < live.size(); ++i) EXPECT_EQ(imported[i], live[i]) << "contact " << i;
  const std::string bytes = ReadFile(fresh / "KESTO.DAT");
  EXPECT_NE(bytes.find("OH7XX"), std::string::npos);
  EXPECT_EQ(bytes.find("oh7xx"), std::string::npos);
}

TEST_F(AdifTest, ExportWritesTheHeaderAndOnlyWhatIsValid) {
  MakeLog(log_, {Contact({.call = "K1ABC",
                          .date = "122495",
                          .time = "1830",
                          .freq = "7030",
                          .mode = 41,
                          .name = "Bob",
                          .qth = "Reno, Nv",
                          .sent = -3,
                          .rcvd = 5,
                          .qsl = logdata::kQslSent | logdata::kQslYouWant}),
                 Contact({.call = "K2ABC", .date = "022900", .time = "2400", .freq = "abc"}),
                 Contact({.call = "K3ABC", .date = "010203", .time = "12:34", .mode = 0})},
          "W1AW");
  const std::string adi = Export(log_);
  EXPECT_EQ(adi.substr(0, adi.find("<CREATED_TIMESTAMP:15>")),
            "KESTO log of W1AW, exported by kesto-adif\r\n<ADIF_VER:5>3.1.4\r\n"
            "<PROGRAMID:5>KESTO\r\n<PROGRAMVERSION:" +
                std::to_string(std::string(KESTO_VERSION_TEXT).size()) + ">" KESTO_VERSION_TEXT
                "\r\n");
  const std::vector<std::string> records = Records(adi);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0],
            "<CALL:5>K1ABC <QSO_DATE:8>19951224 <TIME_ON:4>1830 <FREQ:7>0.07030 "
            "<APP_KESTO_FREQ:4:S>7030 <MODE:4>MFSK <SUBMODE:3>FT4 <RST_SENT:3>-03 <RST_RCVD:3>+05 <NAME:3>Bob "
            "<QTH:8>Reno, Nv <QSL_SENT:1>Y <QSL_RCVD:1>R <STATION_CALLSIGN:4>W1AW "
            "<OPERATOR:4>W1AW <EOR>\r\n");
  EXPECT_EQ(records[1],
            "<CALL:5>K2ABC <QSO_DATE:8>20000301 <APP_KESTO_DATE:6:S>022900 <TIME_ON:4>0000 "
            "<APP_KESTO_TIME:4:S>2400 "
            "<APP_KESTO_FREQ:3:S>abc <MODE:2>CW <STATION_CALLSIGN:4>W1AW <OPERATOR:4>W1AW "
            "<EOR>\r\n");
  // A legacy time is read as the log reads it.
  EXPECT_EQ(records[2],
            "<CALL:5>K3ABC <QSO_DATE:8>20030102 <TIME_ON:4>1234 <FREQ:8>14.07000 <BAND:3>20m "
            "<MODE:4>RTTY <STATION_CALLSIGN:4>W1AW <OPERATOR:4>W1AW <EOR>\r\n");
}

}  // namespace
}  // namespace kesto::adif::testing
