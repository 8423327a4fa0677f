// Files of other programs imported and exported again: every field of every
// record comes back with its value (the order may differ), read on both
// sides by an independent reader. What the record has no place for lives in
// the companion file KESTO.ADX.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kesto-adif/tests/adif_fixture.h"
#include "kesto-adif/tests/independent_reader.h"
#include "logdata/companion_check.h"

namespace kesto::adif::testing {
namespace {

// WSJT-X's own layout: a header, LF, lower-case names, seconds in the times.
constexpr char kWsjtxLog[] =
    "WSJT-X ADIF Export<eoh>\n"
    "<call:5>DL1AB <gridsquare:4>JO62 <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>+05 "
    "<qso_date:8>20240315 <time_on:6>184512 <qso_date_off:8>20240315 <time_off:6>184627 "
    "<band:3>20m <freq:9>14.075123 <station_callsign:6>DL1ABC <my_gridsquare:6>JO31LK "
    "<tx_pwr:2>50 <comment:12>tnx fer call <eor>\n"
    "<call:6>JA1ABC <gridsquare:4>PM95 <mode:4>MFSK <submode:3>FT4 <rst_sent:3>-03 "
    "<rst_rcvd:3>-15 <qso_date:8>20240316 <time_on:6>000130 <qso_date_off:8>20240316 "
    "<time_off:6>000230 <band:3>15m <freq:9>21.140500 <station_callsign:6>DL1ABC "
    "<my_gridsquare:6>JO31LK <eor>\n"
    "<call:4>K1JT <gridsquare:4>FN20 <mode:3>Q65 <rst_sent:3>-21 <rst_rcvd:3>-19 "
    "<qso_date:8>20240317 <time_on:6>235959 <band:2>6m <freq:9>50.275000 "
    "<station_callsign:6>DL1ABC <eor>\n";

// Another logger: no header text but a header with a user-defined field, CR
// LF, upper and mixed case, UTF-8, type indicators, forty-odd kinds of field,
// APP_ fields of other programs, a band without a frequency, modes without a
// code, QSL states KESTO's bits cannot say.
constexpr char kOtherLogger[] =
    "<ADIF_VER:5>3.1.4\r\n<PROGRAMID:6>Logger\r\n<USERDEF1:3:N>SWR\r\n<EOH>\r\n"
    "<CALL:6>SP5XYZ<QSO_DATE:8:D>20231102<TIME_ON:6>071233<TIME_OFF:4>0730"
    "<QSO_DATE_OFF:8>20231102<FREQ:6:N>7.0475<FREQ_RX:6>7.0480<BAND:3>40M<BAND_RX:3>40m"
    "<MODE:4>MFSK<SUBMODE:3>FT4<RST_SENT:3>599<RST_RCVD:3>579<NAME:7>\xC5\x81ukasz"
    "<QTH:6>warsaw<GRIDSQUARE:6>KO02ME<MY_GRIDSQUARE:6>JO31LK<STATE:2>MZ<CNTY:8>Warszawa"
    "<COUNTRY:6>Poland<DXCC:3>269<CQZ:2>15<ITUZ:2>28<CONT:2>EU<TX_PWR:3>100<RX_PWR:2>5"
    "<QSL_SENT:1>R<QSL_RCVD:1>Y<QSLSDATE:8>20231110<QSLRDATE:8>20231201<QSL_VIA:6>BUREAU"
    "<LOTW_QSL_SENT:1>Y<LOTW_QSL_RCVD:1>N<EQSL_QSL_SENT:1>N<EQSL_QSL_RCVD:1>N"
    "<COMMENT:14>first on 40 m!<NOTES:22>worked through QRM\xC2\xB1 3dB"
    "<STATION_CALLSIGN:6>DL1ABC<OPERATOR:5>DL1AB<MY_CITY:7>K\xC3\xB6ln<MY_STATE:2>NW"
    "<PROP_MODE:2>F2<ANT_AZ:3>075<SWR:3>1.2<APP_N1MM_EXCHANGE1:3>599"
    "<APP_LOGGER_ID:4>1234<AGE:2>42<EOR>\r\n"
    "<call:4>w1aw<qso_date:8>19991231<time_on:4>2359<freq:7>3.57350<mode:3>SSB"
    "<submode:3>LSB<comment:13>Happy new yr!<qsl_sent:1>N<qsl_rcvd:1>N<state:2>CT"
    "<app_n1mm_id:3>abc<eor>\r\n"
    "<CALL:5>JA2XX<QSO_DATE:8>20240102<TIME_ON:4>0100<MODE:3>PSK<SUBMODE:5>PSK63"
    "<BAND:3>20m<COMMENT:4>nice<EOR>\r\n"
    "<CALL:5>VK9XX<QSO_DATE:8>20240103<TIME_ON:4>0200<FREQ:5>14.25<MODE:7>DIGITALVOICE"
    "<SUBMODE:6>FREEDV<EOR>\r\n";

std::vector<std::map<std::string, std::string>> ReadIndependently(const std::filesystem::path& f,
                                                                  std::string_view text) {
  WriteFile(f, text);
  const Parsed p = ParseIndependently(f);
  EXPECT_EQ(p.failure, "");
  return p.records;
}

TEST_F(AdifTest, EveryFieldOfOtherProgramsComesBack) {
  ASSERT_TRUE(EnsurePackage());
  // Into a fresh log (the files made anew in one step) and into a log of
  // 200 contacts (added one by one, the companion appended to).
  std::vector<logdata::LogRecord> existing;
  for (int i = 0; i < 200; ++i)
    existing.push_back(Contact({.call = "G" + std::to_string(i) + "AA"}));
  struct Case {
    const char* what;
    const char* text;
    std::size_t records;
    bool one_by_one;
  } cases[] = {{"WSJT-X", kWsjtxLog, 3, false},
               {"another logger", kOtherLogger, 4, false},
               {"WSJT-X one by one", kWsjtxLog, 3, true},
               {"another logger one by one", kOtherLogger, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path dir = temp_.path() / c.what;
    MakeLog(dir, c.one_by_one ? existing : std::vector<logdata::LogRecord>{}, "DL1ABC");
    const ImportSummary s = Import(dir, c.text);
    ASSERT_EQ(s.fault, "");
    ASSERT_EQ(s.added, static_cast<long>(c.records));
    EXPECT_GT(s.companion_fields, 0);
    const logdata::CompanionCheck check =
        logdata::CheckCompanionFile((dir / "KESTO.ADX").string(), (dir / "KESTO.DAT").string());
    EXPECT_TRUE(check.ok) << check.fault;
    EXPECT_EQ(check.stale, 0);

    const auto in = ReadIndependently(temp_.path() / "in.adi", c.text);
    auto out = ReadIndependently(temp_.path() / "out.adi", Export(dir));
    if (c.one_by_one) out.erase(out.begin(), out.begin() + static_cast<long>(existing.size()));
    ASSERT_EQ(in.size(), c.records);
    ASSERT_EQ(out.size(), c.records);
    for (std::size_t i = 0; i < in.size(); ++i) {
      for (const auto& [name, value] : in[i]) {
        const auto found = out[i].find(name);
        ASSERT_NE(found, out[i].end()) << "record " << i << " lost " << name;
        EXPECT_EQ(found->second, value) << "record " << i << " " << name;
      }
    }
  }
}

TEST_F(AdifTest, AContactEditedSinceItsImportIsExportedAsItIsNow) {
  MakeLog(log_, {}, "DL1ABC");
  ASSERT_EQ(Import(log_, kWsjtxLog).fault, "");
  // The time and the call of the first contact typed anew: its record says
  // what is true now, the companion's TIME_ON (with seconds) no longer fits.
  std::string bytes = ReadFile(log_ / "KESTO.DAT");
  const std::size_t first = logdata::kRecordLength;
  bytes.replace(first + 186, 4, "1900");
  WriteFile(log_ / "KESTO.DAT", bytes);
  const std::string adi = Export(log_);
  const std::string record = Records(adi)[0];
  EXPECT_NE(record.find("<TIME_ON:4>1900"), std::string::npos) << record;
  EXPECT_EQ(record.find("184512"), std::string::npos) << record;
  // The companion's entry is stamped with the old time: it is no longer the
  // contact's, so the grid square goes too.
  EXPECT_EQ(record.find("JO62"), std::string::npos) << record;
  EXPECT_NE(Records(adi)[1].find("<GRIDSQUARE:4>PM95"), std::string::npos);
}

}  // namespace
}  // namespace kesto::adif::testing
