// Conditions and sort keys of the report selection.
#include "kesto/reports/record_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "logdata/mode_codes.h"

namespace kesto::reports {
namespace {

namespace f = logdata::field;

// A contact that differs from the others only in what a test passes in. Dates are stored as month,
// day and two-digit year, so "061595" is June 15, 1995. Time, QTH and name are fixed, and some
// tests below rely on their texts.
logdata::LogRecord Contact(const std::string& call, const std::string& date = "061595",
                           int mode = 2, const std::string& freq = "14070.00") {
  logdata::LogRecord r = logdata::EmptyContact();
  logdata::SetText(r, f::Call, call);
  logdata::SetText(r, f::Date, date);
  logdata::SetText(r, f::Time, "1205");
  logdata::SetText(r, f::Freq, freq);
  logdata::SetText(r, f::Qth, "Newington Connecticut");
  logdata::SetText(r, f::Name, "Hiram");
  logdata::SetInt(r, f::Mode, static_cast<std::int16_t>(mode));
  return r;
}

// Each line made here has sort number 1, so it takes part in the selection. Lines with the same
// number enter the key in the order in which they are listed. The length of 5 does not set the
// width in the key: a call still takes 6 columns there.
DefinitionLine SortLine(int field, int op = kOpNone, const std::string& value = "") {
  DefinitionLine l;
  l.line_code = 1;
  l.field_code = static_cast<std::int16_t>(field);
  l.length = 5;
  l.sort_number = 1;
  l.operator_code = static_cast<std::int16_t>(op);
  l.value = ValueText(value);
  return l;
}

ReportDefinition Def(std::vector<DefinitionLine> lines) {
  ReportDefinition d;
  d.lines = std::move(lines);
  return d;
}

TEST(ConditionTest, OperatorsPrefixesAndQuestionMarks) {
  // The first text is the record's, the second the value of the condition. Only as many characters
  // as the value has are compared, so "W1AW" equals "W1". With an empty value nothing is left to
  // differ: =, <= and >= hold and < fails. An unknown operator such as 9 selects nothing, and
  // kOpNone holds whatever the value.
  struct Case {
    const char* q;
    const char* r;
    int op;
    bool holds;
  } cases[] = {
      {"W1AW", "W1", kOpEq, true},
      {"K1AB", "W1", kOpEq, false},
      {"W1AW", "W1", kOpNe, false},
      {"K1AB", "W1", kOpLt, true},
      {"W1AW", "W1", kOpLe, true},
      {"W1AW", "W1", kOpGt, false},
      {"X1AW", "W1", kOpGe, true},
      {"K1AB", "W1", 9, false},
      {"K1AB", "", kOpEq, true},
      {"K1AB", "", kOpLe, true},
      {"K1AB", "", kOpGe, true},
      {"K1AB", "", kOpLt, false},
      {"K1AB", "ZZ", kOpNone, true},
      // W?A: the first and third characters are tested, each on its own.
      {"W1AW", "W?A", kOpEq, true},
      {"W2AB", "W?A", kOpEq, true},
      {"K1AW", "W?A", kOpEq, false},
      {"W1BW", "W?A", kOpEq, false},
      {"X0B", "W?A", kOpGe, true},
      {"V9Z", "W?A", kOpGe, false},
      {"W9", "W?A", kOpGe, true},
      {"X0A", "W?A", kOpGt, false},
  };
  // With a question mark the texts are no longer compared as a whole. For "V9Z" >= "W?A" the V
  // already fails, whatever the Z; for "X0A" > "W?A" the X passes but A > A fails. "W9" has no
  // third character, and >= still holds on the first.
  for (const Case& c : cases) {
    EXPECT_EQ(ConditionHolds(c.q, c.r, c.op), c.holds) << c.q << " " << c.op << " " << c.r;
  }
}

// Code page 437: 0x81 is "ü", 0x9A its capital "Ü". A selection compares
// both sides in capitals, the code page's letters included; the key (and so
// the report's order and text) keeps the stored bytes as they are.
TEST(SortKeyTest, AnAccentedSmallLetterIsSelectedByItsCapitalAndKeptInTheKey) {
  // The hex escapes end by themselves here, as neither "r" nor "R" is a hex digit. Each is one
  // byte, so the name is 6 bytes long.
  const std::string small_name = "j\x81rgen";
  const std::string capital_value = "J\x9aRGEN";
  logdata::LogRecord accented = Contact("DL1ABC");
  logdata::SetText(accented, f::Name, small_name);
  logdata::LogRecord plain = Contact("DL2ABC");
  logdata::SetText(plain, f::Name, "jurgen");
  // The value is in capitals and the stored name is not, so the match depends on folding 0x81 to
  // 0x9A. The plain "u" of the other contact folds to "U" and must not match.
  const ReportDefinition by_name = Def({SortLine(kFieldName, kOpEq, capital_value)});
  const auto key = SortKey(accented, by_name);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->substr(0, 6), small_name) << "the key holds the stored bytes";
  EXPECT_FALSE(SortKey(plain, by_name).has_value());
  // Ordering conditions place it among the letters beyond Z as before.
  EXPECT_TRUE(SortKey(accented, Def({SortLine(kFieldName, kOpGt, "JZ")})).has_value());
  // 0x9A lies beyond Z (0x5A) only when bytes are compared as unsigned; as a signed char it would
  // be negative and fall before the letters.
  EXPECT_TRUE(ConditionHolds("J\x9aRGEN", "J\x9a", kOpEq));
}

TEST(SortKeyTest, ModeThenCallGivesASevenCharacterKey) {
  // The mode goes into the key as one byte, the code plus 1, so mode 2 gives 0x03. The call is cut
  // to 6 characters, "DL1ABC/P" to "DL1ABC", which makes 7 in all.
  auto key = SortKey(Contact("DL1ABC/P"), Def({SortLine(kFieldMode), SortLine(kFieldCall)}));
  ASSERT_TRUE(key.has_value());
  // The literal is split because "D" is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(*key,
            "\x03"
            "DL1ABC");
  // A mode code of -1 or below never gives a NUL that would cut the key.
  key = SortKey(Contact("K1ABC", "061595", -15), Def({SortLine(kFieldMode), SortLine(kFieldCall)}));
  // A code of -15 plus 1 would still be below 1, so the byte is held at 0x01. The call is padded
  // to its 6 columns.
  EXPECT_EQ(*key,
            "\x01"
            "K1ABC ");
}

TEST(SortKeyTest, DatesSortWithTheirCentury) {
  // As stored, "123199" sorts after "010500" although it is the earlier day. The key therefore
  // puts the year first and adds the century: 99 becomes 1999 and 00 becomes 2000.
  const ReportDefinition by_date = Def({SortLine(kFieldDate)});
  EXPECT_EQ(*SortKey(Contact("K1A", "123199"), by_date), "19991231");
  EXPECT_EQ(*SortKey(Contact("K1A", "010500"), by_date), "20000105");
  EXPECT_LT(*SortKey(Contact("K1A", "123199"), by_date),
            *SortKey(Contact("K1A", "010500"), by_date));
  // Six typed digits are widened by the same rule, eight are taken as typed.
  struct Case {
    const char* check;
    const char* date;
    bool selected;
  } cases[] = {
      {"950101", "010203", true},    {"950101", "123194", false}, {"20000101", "010500", true},
      {"20000101", "123199", false}, {"??0105", "010500", true},  {"9?????", "010203", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        SortKey(Contact("K1A", c.date), Def({SortLine(kFieldDate, kOpGe, c.check)})).has_value(),
        c.selected)
        << c.check << " " << c.date;
  }
  // An unknown year leaves the century unknown too, hence four question marks. A value with other
  // characters, such as dashes, is left as typed.
  EXPECT_EQ(DateCheckValue("??0105"), "????0105");
  EXPECT_EQ(DateCheckValue("95-01-01"), "95-01-01");
}

TEST(SortKeyTest, ShortDateCheckValuesAreWidenedByTheCenturyRule) {
  struct Case {
    int op;
    const char* check;
    const char* date;
    bool selected;
  } cases[] = {
      {kOpEq, "95", "061595", true},     {kOpEq, "95", "061594", false},
      {kOpEq, "95", "061595", true},     {kOpEq, "9506", "061595", true},
      {kOpEq, "9506", "071595", false},  {kOpGe, "95", "010195", true},
      {kOpGe, "95", "123194", false},    {kOpGe, "95", "010105", true},
      {kOpLe, "95", "123195", true},     {kOpLe, "95", "010100", false},
      {kOpEq, "05", "030405", true},     {kOpEq, "05", "030495", false},
      {kOpEq, "9?", "030499", true},     {kOpEq, "9?", "030409", false},
      {kOpEq, "??06", "061505", true},   {kOpEq, "??06", "071505", false},
      {kOpEq, "19950615", "061595", true}, {kOpEq, "950615", "061595", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        SortKey(Contact("K1A", c.date), Def({SortLine(kFieldDate, c.op, c.check)})).has_value(),
        c.selected)
        << c.op << " " << c.check << " " << c.date;
  }
  // A lone "9" stays as typed, as widening needs a year of two characters, and eight digits
  // already have their century.
  for (auto [typed, widened] : {std::pair{"95", "1995"}, {"9506", "199506"}, {"05", "2005"},
                                {"9?", "199?"}, {"??", "????"}, {"19950615", "19950615"},
                                {"9", "9"}})
    EXPECT_EQ(DateCheckValue(typed), widened) << typed;
}

TEST(SortKeyTest, ModeAndFrequencyConditionsSelect) {
  // A mode condition is given by name, in either case and with trailing blanks allowed, and is
  // matched against the record's code; "cw" stands for mode 2. An empty value accepts any mode.
  // Several lines must all hold, so two lines on the frequency make a range.
  struct Case {
    std::vector<DefinitionLine> lines;
    int mode;
    const char* freq;
    bool selected;
  } cases[] = {
      {{SortLine(kFieldMode, kOpEq, "FT8")}, logdata::kModeFt8, "14074.00", true},
      {{SortLine(kFieldMode, kOpEq, "ft8  ")}, logdata::kModeFt8, "14074.00", true},
      {{SortLine(kFieldMode, kOpEq, "FT8")}, logdata::kModeFt4, "14080.00", false},
      {{SortLine(kFieldMode, kOpEq, "FT8")}, 2, "14070.00", false},
      {{SortLine(kFieldMode, kOpNe, "cw")}, 2, "14070.00", false},
      {{SortLine(kFieldMode, kOpNe, "cw")}, logdata::kModeFt8, "14070.00", true},
      {{SortLine(kFieldMode, kOpEq, "")}, 2, "14070.00", true},
      {{SortLine(kFieldFreq, kOpGe, "14000"), SortLine(kFieldFreq, kOpLe, "14350")}, 2,
       "14070.00", true},
      {{SortLine(kFieldFreq, kOpGe, "14000"), SortLine(kFieldFreq, kOpLe, "14350")}, 2,
       "7030.00", false},
      {{SortLine(kFieldFreq, kOpGe, "14000"), SortLine(kFieldFreq, kOpLe, "14350")}, 2,
       "144300.00", false},
      {{SortLine(kFieldFreq, kOpGe, "14000"), SortLine(kFieldFreq, kOpLe, "14350")}, 2, "", false},
      {{SortLine(kFieldFreq, kOpEq, "7030")}, 2, "7030.00", true},
      {{SortLine(kFieldFreq, kOpLt, "10000")}, 2, "7030.00", true},
      {{SortLine(kFieldFreq, kOpGt, "10000")}, 2, "7030.00", false},
      {{SortLine(kFieldFreq, kOpNe, "7030")}, 2, "", true},
  };
  // Frequencies are compared as numbers: 7030.00 is below 10000, though as text it would come
  // after it, and "7030" equals 7030.00. A record without a frequency falls outside the range but
  // passes "not equal".
  for (const Case& c : cases) {
    EXPECT_EQ(SortKey(Contact("K1A", "061595", c.mode, c.freq), Def(c.lines)).has_value(),
              c.selected)
        << c.lines[0].field_code << " " << c.lines[0].value << " mode " << c.mode << " " << c.freq;
  }
}

TEST(SortKeyTest, FrequenciesSortAsNumbers) {
  const ReportDefinition by_freq = Def({SortLine(kFieldFreq), SortLine(kFieldCall)});
  const std::string low = *SortKey(Contact("K1A", "061595", 2, "7030.00"), by_freq);
  const std::string high = *SortKey(Contact("K1A", "061595", 2, "14070.00"), by_freq);
  // The frequency is set to the right in 9 columns, two blanks and "7030.00". A blank sorts before
  // a digit, so comparing the keys as text gives the order of the numbers.
  EXPECT_EQ(low, "  7030.00K1A   ");
  EXPECT_EQ(high, " 14070.00K1A   ");
  EXPECT_LT(low, high);
  // A frequency longer than its nine columns is cut; the call keeps its place.
  EXPECT_EQ(*SortKey(Contact("K1A", "061595", 2, "1296000.00"), by_freq), "1296000.0K1A   ");
}

TEST(SortKeyTest, LongKeysAreCutAlikeAndEmptyKeysAreOneSpace) {
  const ReportDefinition long_key =
      Def({SortLine(kFieldQth), SortLine(kFieldCall), SortLine(kFieldDate)});
  const std::string a = *SortKey(Contact("W1AW"), long_key);
  const std::string b = *SortKey(Contact("W1AX"), long_key);
  EXPECT_EQ(a.size(), kMaxSortKey);
  EXPECT_EQ(a, b);  // the cut falls inside the QTH for every record
  // The QTH has 21 characters, and 18 blanks of its padding bring the key to 39, where it is cut.
  // The call and date behind it are lost, so W1AW and W1AX get equal keys.
  EXPECT_EQ(a, "Newington Connecticut" + std::string(18, ' '));
  // Neither line adds text for this contact, so a single blank stands in for an empty key. The
  // result still has a value, since the record is selected.
  EXPECT_EQ(*SortKey(Contact("W1AW"), Def({SortLine(kFieldComment), SortLine(kFieldLiteral)})),
            " ");
}

TEST(SortKeyTest, ConditionsOnCallNameAndTimeAndTheScanStop) {
  // The call and the value are both in small letters and still match. A condition that fails gives
  // no key at all, which is how a record is left out of the report.
  EXPECT_TRUE(SortKey(Contact("w1aw"), Def({SortLine(kFieldCall, kOpEq, "w1")})).has_value());
  EXPECT_FALSE(SortKey(Contact("K1AW"), Def({SortLine(kFieldCall, kOpEq, "W1")})).has_value());
  EXPECT_TRUE(SortKey(Contact("K1AW"), Def({SortLine(kFieldName, kOpEq, "HIR")})).has_value());
  // The contact's time is 1205, so it is not before 1200.
  EXPECT_FALSE(SortKey(Contact("K1AW"), Def({SortLine(kFieldTime, kOpLt, "1200")})).has_value());
  // A sort line of field 0 ends the scan: the failing condition after it is
  // never tested.
  DefinitionLine stop = SortLine(kFieldCall);
  stop.field_code = 0;
  auto key = SortKey(Contact("K1AW"),
                     Def({SortLine(kFieldCall), stop, SortLine(kFieldCall, kOpEq, "W1")}));
  ASSERT_TRUE(key.has_value());
  // The key holds the call once, from the line before the stop.
  EXPECT_EQ(*key, "K1AW  ");
  // Lines with sort number 0 take no part.
  DefinitionLine unsorted = SortLine(kFieldCall, kOpEq, "W1");
  unsorted.sort_number = 0;
  EXPECT_TRUE(SortKey(Contact("K1AW"), Def({unsorted})).has_value());
}

}  // namespace
}  // namespace kesto::reports
