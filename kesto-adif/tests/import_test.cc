// Files in the shapes other programs write, imported into a log: the bytes of
// KESTO.DAT, the keys of KESTO.IDX and QSL.IDX, the counters of KESTO.QSL.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/check.h"
#include "kesto-adif/tests/adif_fixture.h"
#include "logdata/log_replacement.h"
#include "platform/files/log_lock.h"

namespace kesto::adif::testing {
namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// As WSJT-X writes it: lower case, header text, seconds, a report in dB.
constexpr char kWsjtx[] =
    "WSJT-X ADIF Export<eoh>\n"
    "<call:5>DL1AB <gridsquare:4>JO62 <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>+05 "
    "<qso_date:8>20240315 <time_on:6>184512 <qso_date_off:8>20240315 <time_off:6>184627 "
    "<band:3>20m <freq:9>14.075123 <station_callsign:6>DL1ABC <my_gridsquare:4>JO31 <eor>\n";

// No header, CR LF, fields in another order, FT4 as MODE MFSK, UTF-8 text,
// type indicators, a field of another program.
constexpr char kLogger[] =
    "<QSO_DATE:8:D>20231102<CALL:6>SP5XYZ<TIME_ON:4>0712<FREQ:6:N>7.0475<MODE:4>MFSK"
    "<SUBMODE:3>FT4\r\n<NAME:7>\xC5\x81ukasz<QTH:6>warsaw<QSL_SENT:1>R<QSL_RCVD:1>Y<DXCC:3>269"
    "<EOR>\r\n"
    "<call:4>w1aw<qso_date:8>19991231<time_on:4>2359<freq:7>3.57350<mode:3>SSB<submode:3>LSB"
    "<comment:13>Happy new yr!<APP_N1MM_ID:3>abc<eor>\r\n"
    "<CALL:5>JA1XX<QSO_DATE:8>20240101<MODE:3>JT9<COMMENT:4>nice<EOR>\r\n"
    "<CALL:5>JA2XX<QSO_DATE:8>20240102<MODE:3>PSK<SUBMODE:5>PSK63<BAND:3>20m<EOR>\r\n";

// Builds a text field as KESTO.DAT holds it: cut to the width, ended by one NUL if there is room,
// then filled with spaces. Stored("1845", 5) is the four digits and a NUL; Stored("", 5) is a NUL
// and four spaces. A text that fills the width gets no NUL, so the length is tested before the
// resize.
std::string Stored(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  if (out.size() < width) out += '\0';
  out.resize(width, ' ');
  return out;
}

// Two files go into one empty log in turn, and the raw records, both indexes and the counters are
// checked after the second. Those later expectations count the contact of the first file too.
TEST_F(AdifTest, ImportStoresContactsAsTheAddFormDoes) {
  MakeLog(log_, {});
  ImportSummary s = Import(log_, kWsjtx);
  ASSERT_EQ(s.fault, "");
  EXPECT_EQ(s.added, 1);
  EXPECT_EQ(s.dropped, (std::map<std::string, long>{
                           {"GRIDSQUARE", 1}, {"MY_GRIDSQUARE", 1}, {"QSO_DATE_OFF", 1},
                           {"TIME_OFF", 1}}));
  s = Import(log_, kLogger);
  ASSERT_EQ(s.fault, "");
  EXPECT_EQ(s.read, 4);
  EXPECT_EQ(s.added, 4);
  // Record numbers count 200-byte slots from 1, and the first slot holds no contact. So DL1AB of
  // the first file is record 2, and this import begins at 3.
  EXPECT_EQ(s.first_record, 3);
  EXPECT_EQ(s.dropped, (std::map<std::string, long>{{"APP_N1MM_ID", 1}, {"DXCC", 1}}));
  EXPECT_EQ(s.modes_in_comment, (std::map<std::string, long>{{"JT9", 1}, {"PSK63", 1}}));
  ASSERT_EQ(s.problems.size(), 1u);
  EXPECT_EQ(s.problems.begin()->second.first_line, 1);  // the L with a stroke

  // The first contact, byte by byte.
  std::string ft8;
  // FREQ is in MHz and the record in kHz, so 14.075123 becomes 14075.123 with its digits kept. The
  // fields follow each other without gaps, so one wrong width would shift everything after it.
  ft8 += Stored("DL1AB", 13) + Stored("", 5) + Stored("14075.123", 10);
  // Each report is a signed 16-bit number, low byte first: -10 is FFF6 and is stored as F6 FF. The
  // explicit length, here and below, is needed because a literal holding NUL bytes would otherwise
  // end at the first of them.
  ft8 += std::string("\xF6\xFF\x05\x00", 4);  // RST -10 and 5
  ft8 += Stored("", 10) + Stored("", 41) + Stored("", 101);
  ft8 += std::string("\x28\x00", 2);  // FT8, code 40
  // TIME_ON 184512 loses its seconds, and 20240315 turns into month, day and two-digit year.
  ft8 += Stored("1845", 5) + Stored("031524", 7);
  // The delete mark at offset 198 and the QSL byte at 199, both zero for a live contact without
  // card fields. They bring the record to 200 bytes.
  ft8 += std::string("\x00\x00", 2);
  const std::vector<std::string> stored = StoredContacts(log_);
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[0], ft8);

  struct Expect {
    const char* call;
    // In kHz, as text: 7.0475 gives 7047.5, and 3.57350 gives 3573.50 with the file's trailing
    // zero kept.
    const char* freq;
    // MFSK with submode FT4 gives 41, SSB with LSB gives 30. JT9 and PSK63 both give -15, and
    // their names go to the end of the comment in brackets, so "nice" becomes "nice [JT9]".
    std::int16_t mode;
    const char* name;
    const char* qth;
    const char* cmnt;
    const char* time;
    const char* date;
    std::uint8_t qsl;
  } expected[] = {
      {"SP5XYZ", "7047.5", 41, "Lukasz", "Warsaw", "", "0712", "110223", 5},
      {"W1AW", "3573.50", 30, "", "", "Happy new yr!", "2359", "123199", 0},
      {"JA1XX", "", -15, "", "", "nice [JT9]", "", "010124", 0},
      // BAND without FREQ: the band's lower edge keeps it on 20 m.
      {"JA2XX", "14000.00", -15, "", "", "[PSK63]", "", "010224", 0},
  };
  for (int i = 0; i < 4; ++i) {
    const Expect& e = expected[i];
    // stored[0] is the FT8 contact of the first import, hence the + 1.
    const std::string& r = stored[static_cast<std::size_t>(i) + 1];
    SCOPED_TRACE(e.call);
    EXPECT_EQ(r.substr(0, 13), Stored(e.call, 13));
    EXPECT_EQ(r.substr(18, 10), Stored(e.freq, 10));
    // None of the four records carries a report, and a missing one is stored as zero.
    EXPECT_EQ(r.substr(28, 4), std::string(4, '\0'));
    EXPECT_EQ(r.substr(32, 10), Stored(e.name, 10));
    EXPECT_EQ(r.substr(42, 41), Stored(e.qth, 41));
    EXPECT_EQ(r.substr(83, 101), Stored(e.cmnt, 101));
    // Joins the two bytes, low one first. The mask keeps a signed char from spreading its sign
    // over the high byte; F1 FF has to come back as -15.
    EXPECT_EQ(static_cast<std::int16_t>((r[184] & 0xFF) | (r[185] << 8)), e.mode);
    EXPECT_EQ(r.substr(186, 5), Stored(e.time, 5));
    EXPECT_EQ(r.substr(191, 7), Stored(e.date, 7));
    EXPECT_EQ(r[198], '\0');
    EXPECT_EQ(static_cast<std::uint8_t>(r[199]), e.qsl);
  }

  // A call is keyed as it stands, a name behind "!" and a QTH behind "#", both in upper case.
  // SP5XYZ alone has a name and a QTH, so record 3 appears under three keys.
  EXPECT_EQ(IndexEntries(log_ / "KESTO.IDX", true),
            (Entries{{"!LUKASZ", 3}, {"#WARSAW", 3}, {"DL1AB", 2}, {"JA1XX", 5},
                     {"JA2XX", 6}, {"SP5XYZ", 3}, {"W1AW", 4}}));
  EXPECT_EQ(IndexEntries(log_ / "QSL.IDX", false), (Entries{{"SP5XYZ", 3}}));
  // Starts from zeros, and the comparison takes in the whole array, so a count in a slot not named
  // below fails the test too.
  logbook::QslCounters want{};
  want[logbook::kQslRequested] = 1;                          // SP5XYZ wants a card
  want[logbook::kQslDxCards + logbook::BandSlot(3)] = 1;     // and sent one, 40 m
  want[logbook::kQslDxContacts + logbook::BandSlot(5)] = 2;  // DL1AB, JA2XX: 20 m
  want[logbook::kQslDxContacts + logbook::BandSlot(3)] = 1;  // SP5XYZ, 40 m
  want[logbook::kQslUsContacts + logbook::BandSlot(2)] = 1;  // W1AW, 80 m
  want[logbook::kQslDxContacts + logbook::BandSlot(0)] = 1;  // JA1XX: no frequency
  EXPECT_EQ(Counters(log_), want);
}

// The stored DL1AB is on 14074.00 and the imported one on 14075.123. They still count as the same
// contact, because the band is compared and not the exact frequency.
TEST_F(AdifTest, DuplicatesAreSkippedAndADryRunWritesNothing) {
  MakeLog(log_, {Contact({.call = "DL1AB", .date = "031524", .time = "1845", .freq = "14074.00"}),
                 Contact({.call = "SP5XYZ", .date = "110223", .time = "0712", .freq = "3500",
                          .del_mark = 255})});
  const auto before = Files(log_);
  ImportSummary s = Import(log_, std::string(kWsjtx) + kLogger, /*dry_run=*/true);
  ASSERT_EQ(s.fault, "");
  EXPECT_EQ(s.read, 5);
  EXPECT_EQ(s.duplicates, 1);  // DL1AB: same call, date, minute and band
  EXPECT_EQ(s.added, 4);       // SP5XYZ's twin is deleted, on another band
  EXPECT_EQ(Files(log_), before);

  s = Import(log_, std::string(kWsjtx) + kLogger);
  EXPECT_EQ(s.added, 4);
  // Two contacts from MakeLog and four added. The deleted SP5XYZ still takes up a record and is
  // counted.
  EXPECT_EQ(StoredContacts(log_).size(), 6u);
  const auto once = Files(log_);
  // Each of these records is in the log by now. JA1XX matches although it has neither time nor
  // frequency, so two empty fields count as equal.
  s = Import(log_, std::string(kLogger) + kLogger);
  EXPECT_EQ(s.read, 8);
  EXPECT_EQ(s.duplicates, 8);
  EXPECT_EQ(s.added, 0);
  EXPECT_EQ(Files(log_), once);

  // Within one file the second of two equal records is the duplicate.
  MakeLog(temp_.path() / "other", {});
  // The second copy starts at its first field, without the header text, so the file reads as one
  // header and two equal records.
  const std::string wsjtx = kWsjtx;
  s = Import(temp_.path() / "other", wsjtx + wsjtx.substr(wsjtx.find("<call")));
  EXPECT_EQ(s.added, 1);
  EXPECT_EQ(s.duplicates, 1);
}

// The cases share one log. That works because each has to leave it as it was, so the same snapshot
// serves for them all.
TEST_F(AdifTest, BadFilesLeaveTheLogUnchanged) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"empty file", "", "in.adi: line 1, byte 0: the file is empty"},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<\x01", 17), "no ADIF data"},
      {"truncated field", std::string(kLogger) + "<CALL:5>K1ABC<QSO_DA", "line 6, byte 461: the field \"<QSO_DA\" is cut off"},
      {"length past the end", std::string(kWsjtx) + "<call:4>W1AW<name:99>Al<eor>",
       "line 3, byte 281: the field <name> gives the length 99"},
      {"negative length", "<EOH><CALL:4>W1AW<QSO_DATE:-8>20240101<EOR>", "not a number"},
      {"non-numeric length", "<EOH><CALL:4>W1AW<QSO_DATE:eight>20240101<EOR>", "not a number"},
      {"record without a call", std::string(kWsjtx) + "<QSO_DATE:8>20240101<EOR>",
       "line 3, byte 269: a record without a call"},
      {"record without a date", "<CALL:4>W1AW<TIME_ON:4>1200<EOR>", "without a date"},
      {"date outside the log's years", "<CALL:4>W1AW<QSO_DATE:8>19750101<EOR>",
       "not a date from 1980 to 2079"},
      {"a bad record after good ones", std::string(kLogger) + "<CALL:4>W1AW<QSO_DATE:8>2024013"
                                                              "2<EOR>",
       "line 6"},
      // What KESTO.ADX can hold of one contact: an entry of at most 1 MB.
      {"fields too large for the companion",
       std::string(kLogger) + "<CALL:4>W1AW<QSO_DATE:8>20240101<NOTES:1048576>" +
           std::string(1 << 20, 'x') + "<EOR>",
       "line 6, byte 448: the fields with no place in the record take more than the 1 MB"},
  };
  MakeLog(log_, {Contact({.call = "OK1AB"})});
  const auto before = Files(log_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Strict is needed for the date in 1975, which a plain import would skip and list without a
    // fault.
    const ImportSummary s = Import(log_, c.text, false, /*strict=*/true);
    EXPECT_NE(s.fault.find(c.message), std::string::npos) << s.fault;
    EXPECT_EQ(Files(log_), before);
    EXPECT_NE(SummaryText(s, {.file_name = "in.adi"}).find("the log is unchanged"),
              std::string::npos);
  }
}

// KESTO's own exact fields hold what a box of the form would hold; one that
// a box would refuse falls back to the standard field, with a problem noted.
TEST_F(AdifTest, ExactFieldsAreCheckedAsTheBoxesCheckThem) {
  struct Case {
    const char* what;
    // A percent sign and two hex digits stand for one byte, so %0D and %07 put control characters
    // into the value.
    std::string fields;  // after CALL, QSO_DATE, TIME_ON and FREQ
    std::size_t offset, width;
    // For a refused value this is what the standard field gives: 99:99 falls back to TIME_ON 1845.
    // FREQ 14.074 has no digits beyond the kHz and is stored as 14074.00.
    std::string stored;
  } cases[] = {
      {"empty date", "<APP_KESTO_DATE:0:S>", 191, 7, Stored("031524", 7)},
      {"a date that is none", "<APP_KESTO_DATE:6:S>ABCDEF", 191, 7, Stored("031524", 7)},
      {"a time that is none", "<APP_KESTO_TIME:5:S>99:99", 186, 5, Stored("1845", 5)},
      {"a frequency that is none", "<APP_KESTO_FREQ:10:S>garbage!!!", 18, 10,
       Stored("14074.00", 10)},
      {"a lower-case call", "<APP_KESTO_CALL:5:S>dl1ab", 0, 13, Stored("DL1AB", 13)},
      {"a call with a CR", "<APP_KESTO_CALL:7:S>DL1AB%0D", 0, 13, Stored("DL1AB", 13)},
      {"a name with a control character", "<NAME:3>Bob<APP_KESTO_NAME:6:S>B%07ob", 32, 10,
       Stored("Bob", 10)},
      {"a sound exact date", "<APP_KESTO_DATE:6:S>031624", 191, 7, Stored("031624", 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a log of its own: call, date, time and band are the same in all of them, so
    // in a shared log the second contact would be skipped as a duplicate.
    const std::filesystem::path dir = temp_.path() / c.what;
    MakeLog(dir, {});
    const ImportSummary s = Import(
        dir, "<CALL:5>DL1AB<QSO_DATE:8>20240315<TIME_ON:4>1845<FREQ:6>14.074" + c.fields + "<EOR>");
    ASSERT_EQ(s.fault, "");
    ASSERT_EQ(s.added, 1);
    // A copy, because the vector is a temporary and a reference to its element would dangle.
    const std::string stored = StoredContacts(dir)[0];
    EXPECT_EQ(stored.substr(c.offset, c.width), c.stored);
    // The name of the case decides whether a problem is expected. A new case whose value is
    // accepted must have a name that begins with "a sound".
    const bool sound = std::string(c.what).starts_with("a sound");
    EXPECT_EQ(s.problems.empty(), sound);
    if (!sound) {
      EXPECT_NE(s.problems.begin()->first.find("is not what its box holds"), std::string::npos);
    }
  }
}

// A record with a date the log cannot hold is skipped and listed (refused
// only with --strict); the other faults of other programs' files are noted.
TEST_F(AdifTest, OtherProgramsFaultsAreListed) {
  // The log gets a call of its own so that DL9ZZ in the last record has something to differ from.
  MakeLog(log_, {}, "DL1ABC");
  // There is one record to a line, so a line number below also tells which record is meant. The
  // years 1975 and 2080 lie on either side of the range.
  const ImportSummary s = Import(
      log_,
      "<CALL:4>W1AW<QSO_DATE:8>19750101<TIME_ON:4>1200<MODE:2>CW<EOR>\n"
      "<CALL:4>W2AW<QSO_DATE:8>20800101<TIME_ON:4>1200<MODE:2>CW<EOR>\n"
      "<CALL:4>W3AW<QSO_DATE:8>20240101<MODE:2>CW<EOR>\n"
      "<CALL:4>W4AW<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>\n"
      "<CALL:4>W5AW<QSO_DATE:8>20240101<TIME_ON:4>1300<FREQ:6>14.074<BAND:3>40m<MODE:2>CW<EOR>\n"
      "<CALL:4>W6AW<QSO_DATE:8>20240101<TIME_ON:4>1400<STATION_CALLSIGN:5>DL9ZZ<MODE:2>CW<EOR>\n");
  ASSERT_EQ(s.fault, "");
  EXPECT_EQ(s.read, 6);
  EXPECT_EQ(s.added, 4);
  EXPECT_EQ(s.skipped_dates,
            (std::vector<std::string>{"line 1: W1AW 19750101", "line 2: W2AW 20800101"}));
  // Gives 0 for a warning that was not noted, so a missing one fails the comparison and end() is
  // not dereferenced. As the first line is reported, the 6 for STATION_CALLSIGN also shows that
  // records without that field raise no warning.
  const auto line = [&](const char* what) {
    const auto found = s.warnings.find(what);
    return found == s.warnings.end() ? 0L : found->second.first_line;
  };
  EXPECT_EQ(line("no TIME_ON; the time is left empty"), 3);
  EXPECT_EQ(line("no MODE; stored without one"), 4);
  EXPECT_EQ(line("FREQ outside its BAND"), 5);
  EXPECT_EQ(line("STATION_CALLSIGN other than the log's own call"), 6);
  const std::string text = SummaryText(s, {.file_name = "in.adi"});
  EXPECT_NE(text.find("skipped, a date the log cannot hold (1980 to 2079): 2\n"
                      "    line 1: W1AW 19750101\n"),
            std::string::npos)
      << text;
}

// The import's files are those the add form leaves after adding the same
// contacts one by one, whether the index is added to in place (a few
// contacts, byte for byte) or made anew (many: the same entries in order).
TEST_F(AdifTest, TheFilesAreThoseTheAddFormLeaves) {
  // Calls and names repeat, so the index starts with many equal keys, and the QSL byte runs
  // through the values 0 to 15, so the counters and QSL.IDX are well filled before the import.
  std::vector<logdata::LogRecord> existing;
  for (int i = 0; i < 300; ++i)
    existing.push_back(Contact({.call = "DL" + std::to_string(i % 37) + "XY",
                                .date = "0101" + std::to_string(80 + i % 20),
                                .time = "1200",
                                .name = "Name" + std::to_string(i % 11),
                                .qth = i % 3 ? "Berlin" : "",
                                .qsl = static_cast<std::uint8_t>(i % 16)}));
  std::string many;
  // Call, day and time come round together only after 2100 contacts, the least common multiple of
  // 50, 28 and 60. So none of these 400 is a duplicate of another.
  for (int i = 0; i < 400; ++i)
    many += "<CALL:6>G" + std::to_string(100 + i % 50) + "AB<QSO_DATE:8>2001" +
            std::to_string(1001 + i % 28) + "<TIME_ON:4>" + std::to_string(1000 + i % 60) +
            "<NAME:4>john<QTH:6>london<QSL_RCVD:1>" + (i % 2 ? "R" : "Y") + "<EOR>\n";
  // DL1XY is already in the log, but with years up to 1999, so this contact is new and adds a
  // second entry under a known key.
  const std::string few =
      "<CALL:5>DL1XY<QSO_DATE:8>20240101<NAME:3>ann<EOR>"
      "<CALL:5>K1ABC<QSO_DATE:8>20240102<QSL_SENT:1>R<EOR>";
  const std::string* files[] = {&few, &many};
  for (const std::string* file : files) {
    SCOPED_TRACE(file == &few ? "a few contacts" : "many contacts");
    const std::filesystem::path ours = temp_.path() / "ours", ref = temp_.path() / "ref";
    // Both rounds use the same two directories, so what the first left must go.
    std::filesystem::remove_all(ours);
    std::filesystem::remove_all(ref);
    MakeLog(ours, existing);
    MakeLog(ref, existing);
    const ImportSummary s = Import(ours, *file);
    ASSERT_EQ(s.fault, "");
    std::vector<logdata::LogRecord> added;
    const std::vector<std::string> stored = StoredContacts(ours);
    // Takes back the records the import stored and gives these to the add form. Both logs then
    // hold the same contacts, and a difference in the indexes or counters cannot come from how a
    // field was converted.
    for (std::size_t i = existing.size(); i < stored.size(); ++i) {
      logdata::LogRecord disk;
      std::copy(stored[i].begin(), stored[i].end(), disk.begin());
      added.push_back(logdata::UnpackRecord(disk).memory);
    }
    ASSERT_EQ(static_cast<long>(added.size()), s.added);
    // The first new record number: 300 contacts and the slot before them make 301, so the add form
    // begins at 302.
    AddAsTheAddForm(ref, added, static_cast<std::int32_t>(existing.size()) + 2);
    // The indexes made anew are built whole: the same entries in the same
    // order, in trees of their own shape.
    for (const auto& [name, duplicates] : {std::pair{"KESTO.IDX", true}, {"QSL.IDX", false}}) {
      if (file == &many) {
        // Trees of different shape cannot be compared by their bytes, so the structure of the new
        // one is checked by itself and its entries against the reference.
        const index::CheckResult check = index::CheckIndexFile(ours / name);
        EXPECT_TRUE(check.ok) << name << ": " << check.fault;
        EXPECT_EQ(IndexEntries(ours / name, duplicates), IndexEntries(ref / name, duplicates))
            << name;
      } else {
        EXPECT_EQ(ReadFile(ours / name), ReadFile(ref / name)) << name;
      }
    }
    EXPECT_EQ(ReadFile(ours / "KESTO.QSL"), ReadFile(ref / "KESTO.QSL"));
    for (const char* work : {"KESTO.DDD", "SCRATCH.IDX", "QSL.DDD", "KESTOQSL.DDD", "KESTO.MNT"})
      EXPECT_FALSE(std::filesystem::exists(ours / work)) << work;
  }
}

// A kill in the middle of putting new log files in place (an import's or a
// maintenance run's) is finished before anything is read.
TEST_F(AdifTest, AnInterruptedReplacementIsFinishedFirst) {
  MakeLog(log_, {Contact({.call = "OK1AB"})});
  // This log is the state the finished replacement must lead to; its files are copied into the old
  // log under their work names.
  const std::filesystem::path next = temp_.path() / "next";
  MakeLog(next, {Contact({.call = "OK1AB"}), Contact({.call = "OK2AB"})});
  logdata::ReplacementSizes sizes{};
  for (std::size_t i = 0; i < logdata::kReplacementPairs.size(); ++i) {
    const auto& pair = logdata::kReplacementPairs[i];
    std::filesystem::copy_file(next / pair.target, log_ / pair.work);
    sizes[i] = static_cast<std::int64_t>(std::filesystem::file_size(log_ / pair.work));
  }
  // Written after the copies because it holds their sizes, in the order of kReplacementPairs. The
  // log now looks as it does at the kill: new files complete under work names, old ones still in
  // place.
  WriteFile(log_ / "KESTO.MNT", logdata::EncodeIntent(sizes));
  ExportCounts counts;
  // An export just reads the log, yet it has to finish the replacement first. The old KESTO.DAT
  // holds one contact, so a count of 2 can come only from the new one.
  Export(log_, &counts);
  EXPECT_EQ(counts.contacts, 2);
  EXPECT_FALSE(std::filesystem::exists(log_ / "KESTO.MNT"));
  for (const char* name : {"KESTO.DAT", "KESTO.IDX", "QSL.IDX", "KESTO.QSL"})
    EXPECT_EQ(ReadFile(log_ / name), ReadFile(next / name)) << name;

  // With an intent that cannot be read there is no telling what to finish, so the import must
  // refuse and leave the files alone.
  WriteFile(log_ / "KESTO.MNT", "KESTO REPLACE 1\r\nnonsense\r\n");
  const auto before = Files(log_);
  const ImportSummary s = Import(log_, kWsjtx);
  EXPECT_NE(s.fault.find("KESTO.MNT is damaged"), std::string::npos) << s.fault;
  EXPECT_EQ(Files(log_), before);
}

TEST_F(AdifTest, ALogInUseIsRefused) {
  MakeLog(log_, {Contact({.call = "OK1AB"})});
  const auto before = Files(log_);
  platform::LogLock other;
  // A second lock object in this same process plays the other program. If it were not held, the
  // refusal below would prove nothing.
  ASSERT_EQ(other.Take(log_.string()), platform::LogLock::Status::kHeld);
  ImportSummary s = Import(log_, kWsjtx);
  EXPECT_NE(s.fault.find("This log is in use by another program"), std::string::npos) << s.fault;
  EXPECT_EQ(Files(log_), before);
  // A dry run writes nothing and goes through while the lock is held elsewhere.
  EXPECT_EQ(Import(log_, kWsjtx, /*dry_run=*/true).fault, "");
  other.Release();
  s = Import(log_, kWsjtx);
  EXPECT_EQ(s.fault, "");
  EXPECT_EQ(s.added, 1);
}

TEST_F(AdifTest, ImportNeedsASetUpLog) {
  std::filesystem::create_directories(log_);
  EXPECT_NE(Import(log_, kWsjtx).fault.find("no log (KESTO.DAT)"), std::string::npos);
  MakeLog(log_, {});
  // A real import has to name the missing index; the dry run below does without it.
  std::filesystem::remove(log_ / "QSL.IDX");
  EXPECT_NE(Import(log_, kWsjtx).fault.find("QSL.IDX"), std::string::npos);
  EXPECT_EQ(Import(log_, kWsjtx, /*dry_run=*/true).fault, "");
  // A torn last record (a write cut short) is written over, as AppendRecord
  // does, and the export leaves it out.
  MakeLog(log_, {Contact({.call = "OK1AB"})});
  // One slot before the contacts and one contact make 400 bytes; the 50 added here are the start
  // of a third record.
  WriteFile(log_ / "KESTO.DAT", ReadFile(log_ / "KESTO.DAT") + std::string(50, 'z'));
  ExportCounts counts;
  Export(log_, &counts);
  EXPECT_EQ(counts.contacts, 1);
  const ImportSummary s = Import(log_, kWsjtx);
  ASSERT_EQ(s.fault, "");
  // The new contact takes bytes 400 to 599, over the torn ones, so it is record 3 and the file
  // ends at 600.
  EXPECT_EQ(s.first_record, 3);
  EXPECT_EQ(ReadFile(log_ / "KESTO.DAT").size(), 600u);
  EXPECT_EQ(StoredContacts(log_)[1].substr(0, 6), std::string("DL1AB\0", 6));
  // The size is that of one whole record, so the refusal has to come from the content.
  WriteFile(log_ / "KESTO.DAT", std::string(200, 'x'));
  EXPECT_NE(Import(log_, kWsjtx).fault.find("not a KESTO log"), std::string::npos);
}

}  // namespace
}  // namespace kesto::adif::testing
