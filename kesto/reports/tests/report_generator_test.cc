// The generator's run on a demo log. Each built-in report is compared byte
// for byte with a listing built here from the records and the report's
// layout as written out by hand, not by the generator's own code.
#include "kesto/reports/report_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "index/idx.h"
#include "kesto/reports/report_definition.h"
#include "logdata/control_record.h"
#include "logdata/mode_codes.h"
#include "logdata/text_helpers.h"
#include "platform/files/file_names.h"
#include "platform/terminal/headless_session.h"
#include "tools/demolog/call_signs.h"
#include "tools/demolog/demo_contacts.h"

namespace kesto::reports {
namespace {

namespace f = logdata::field;

class StringSink : public output::ReportSink {
 public:
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  std::string bytes_;
};

// The counter runs on across the Run calls of a test, so the answers show both how many questions
// were asked and in which order: a second run starts where the first stopped.
class FakeHost : public ReportHost {
 public:
  void Activity(const std::vector<std::string>& lines) override {
    for (const auto& l : lines) activity.push_back(l);
  }
  std::string Ask() override { return "ask" + std::to_string(++asked); }
  std::vector<std::string> activity;
  int asked = 0;
};

std::string C(int code) { return std::string(1, static_cast<char>(code)); }
std::string Rep(int code, std::size_t n) { return std::string(n, static_cast<char>(code)); }
std::string Fit(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
std::string Text(const logdata::LogRecord& r, logdata::TextField field) {
  return std::string(logdata::RawText(r, field));
}

class GeneratorTest : public ::testing::Test {
 protected:
  void MakeLog(int contacts, int printer_type) {
    log_.Open();
    log_.current() = logdata::NewControlRecord();
    logdata::StoreSettings(log_.current(), "N0CALL", "5", static_cast<std::uint8_t>(printer_type));
    log_.WriteControlRecord();
    demolog::DemoContactOptions options;
    options.contacts = contacts;
    options.seed = 7;
    demolog::GenerateContacts(options, demolog::BuiltInCallSigns(),
                              [&](std::int32_t, const logdata::LogRecord& c) {
                                log_.current() = c;
                                log_.AppendRecord();
                              });
    // Record 1 is the control record, so the contacts start at 2 and records_[i] holds record i +
    // 2. The list is not cleared here, so a test may call MakeLog once.
    for (std::int32_t n = 2; n <= log_.RecordCount(); ++n) {
      log_.ReadRecord(n);
      records_.push_back(log_.current());
    }
  }
  void TearDown() override { log_.Close(); }

  ReportDefinition Builtin(const char* file) {
    auto d = ReadDefinitionFile(std::string(KESTO_DATA_SOURCE_DIR) + "/" + file, kGeneratorLines);
    // An ASSERT can't be used in a function that returns a value, so a missing file is reported
    // here and an empty definition goes on to the run.
    EXPECT_TRUE(d.has_value()) << file;
    return d.value_or(ReportDefinition{});
  }

  ReportResult Run(const ReportDefinition& d) {
    sink_.bytes_.clear();
    ReportContext context{log_, index_, "N0CALL", {1995, 6, 15, 14, 5, 0}};
    ReportResult r = GenerateReport(d, context, host_, sink_);
    EXPECT_FALSE(platform::FileExists("SCRATCH.IDX"));
    return r;
  }

  // Record numbers (from 2) in the order of `less`; equal keys come newest
  // first, as the scratch index keeps duplicates.
  template <typename Less>
  std::vector<int> Order(Less less) const {
    // The entries are positions in records_ counted from 0, not record numbers: position 0 is
    // record 2.
    std::vector<int> order(records_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      if (less(records_[a], records_[b])) return true;
      if (less(records_[b], records_[a])) return false;
      // When neither key is less the keys are equal, and the later record goes first: equal
      // records at positions 0, 2 and 4 come out as 4, 2, 0.
      return a > b;
    });
    return order;
  }

  // The stored date is MMDDYY, which does not sort as text, so the year is moved to the front.
  // Two-digit years from 80 up become 19xx and the rest 20xx: 061595 gives 19950615 and 010105
  // gives 20050101. A year without digits makes std::stoi throw.
  static std::string YyyyMmDd(const logdata::LogRecord& r) {
    const std::string d = Text(r, f::Date);
    const int yy = std::stoi(d.substr(4, 2));
    return (yy >= 80 ? "19" : "20") + d.substr(4, 2) + d.substr(0, 4);
  }

  platform::HeadlessSession session_;
  logdata::LogFile log_;
  index::IndexBuffers index_;
  FakeHost host_;
  StringSink sink_;
  std::vector<logdata::LogRecord> records_;
};

// The columns of the built-in reports: the standard ones are 79 wide, the
// compressed ones 124 with a comment column.
struct Column {
  const char* heading;
  std::size_t width;
  std::string (*text)(const logdata::LogRecord&);
};

std::string DateText(const logdata::LogRecord& r) {
  const std::string d = Text(r, f::Date);
  return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
}
std::string TimeText(const logdata::LogRecord& r) {
  const std::string t = Text(r, f::Time);
  return t.substr(0, 2) + ":" + t.substr(2, 2);
}
std::string CallText(const logdata::LogRecord& r) { return Text(r, f::Call); }
// At most 9 characters are taken before trimming, so the padding count cannot go below zero;
// 14.250 gets three spaces in front.
std::string FreqText(const logdata::LogRecord& r) {
  std::string s = logdata::TrimBoth(Text(r, f::Freq).substr(0, 9));
  return std::string(9 - s.size(), ' ') + s;
}
std::string ModeText(const logdata::LogRecord& r) {
  return logdata::ModeName(logdata::GetInt(r, f::Mode));
}
std::string Rst(int v) { return v == 0 ? " " : std::to_string(v); }
std::string SntText(const logdata::LogRecord& r) { return Rst(logdata::GetInt(r, f::SntRST)); }
std::string RcvText(const logdata::LogRecord& r) { return Rst(logdata::GetInt(r, f::RcvRST)); }
std::string NameText(const logdata::LogRecord& r) { return logdata::NAMECAS2(Text(r, f::Name)); }
std::string QthText(const logdata::LogRecord& r) {
  return logdata::NAMECAS2(Text(r, f::Qth).substr(0, 40));
}
std::string CmntText(const logdata::LogRecord& r) { return Text(r, f::Cmnt); }

// The widths must add up to the line: the nine standard columns take 69, and 8 bars between them
// and 2 at the ends make 79; the ten wide ones take 113 plus 11 bars, 124. ExpectedListing centres
// on those totals, so a changed width must be changed there too.
std::vector<Column> Columns(bool call_first, bool wide) {
  std::vector<Column> c;
  const Column date{"Date", 8, DateText}, time{"Time", 5, TimeText},
      call{"Call", wide ? 12u : 10u, CallText};
  if (call_first)
    c = {call, date, time};
  else
    c = {date, time, call};
  c.push_back({"Freq", 9, FreqText});
  c.push_back({"Mode", wide ? 8u : 6u, ModeText});
  c.push_back({"Snt", 3, SntText});
  c.push_back({"Rcv", 3, RcvText});
  c.push_back({"Name", 10, NameText});
  c.push_back({"Qth", wide ? 25u : 15u, QthText});
  if (wide) c.push_back({"Comment(s)", 30, CmntText});
  return c;
}

// A line of the single-border, single-vertical style from its pieces.
std::string Ruled(const std::vector<Column>& cols, int left, int cross, int right) {
  std::string s = C(left);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (i) s += C(cross);
    s += Rep(196, cols[i].width);
  }
  return s + C(right);
}
std::string Row(const std::vector<Column>& cols, const logdata::LogRecord* r) {
  std::string s = C(179);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (i) s += C(179);
    // A null record asks for the heading line. Both kinds go through Fit, so each line has the
    // same length whatever the text.
    s += Fit(r ? cols[i].text(*r) : cols[i].heading, cols[i].width);
  }
  return s + C(179);
}
// Pads on the left alone, and an odd remainder rounds down: "- 1 -" in 79 gets 37 spaces. The text
// must not be longer than the width, or the unsigned subtraction wraps round to a huge count.
std::string Centre(const std::string& text, std::size_t width) {
  return std::string((width - text.size()) / 2, ' ') + text;
}

std::string ExpectedListing(const std::vector<logdata::LogRecord>& records,
                            const std::vector<int>& order, bool call_first, bool wide,
                            const std::string& title, const std::string& printer_start,
                            const std::string& printer_end, int lines_per_page) {
  const std::vector<Column> cols = Columns(call_first, wide);
  const std::size_t width = wide ? 124 : 79;
  const std::string margin(wide ? 8 : 0, ' ');  // 132 - 124, at most 16
  const std::string heading = "Station N0CALL - printed 06/15/95 14:05";
  // Seven lines open a page; a record goes on the page while fewer than
  // lines_per_page + 1 lines are on it.
  const std::size_t per_page = static_cast<std::size_t>(lines_per_page) - 7 + 1;
  std::string out = printer_start;
  auto line = [&](const std::string& s) { out += s + "\r\n"; };
  for (std::size_t i = 0; i < order.size(); ++i) {
    // With 55 lines per page, per_page is 49, so 130 records open pages at i = 0, 49 and 98. The
    // rule that closes a page is written when the next one opens, which is why i = 0 skips it and
    // the last page's rule follows the loop.
    if (i % per_page == 0) {
      if (i) line(margin + Ruled(cols, 192, 193, 217));
      out += "\f";
      line(margin + Centre(title, width));
      line(margin + Centre("- " + std::to_string(i / per_page + 1) + " -", width));
      line(" ");
      line(margin + Centre(heading, width));
      line(" ");
      line(margin + Ruled(cols, 218, 194, 191));
      line(margin + Row(cols, nullptr));
    }
    line(margin + Row(cols, &records[order[i]]));
  }
  line(margin + Ruled(cols, 192, 193, 217));
  return out + "\f" + printer_end;
}

TEST_F(GeneratorTest, EachBuiltInReportMatchesTheListingBuiltByHand) {
  MakeLog(130, 0);
  auto by_date = [](const logdata::LogRecord& a, const logdata::LogRecord& b) {
    return YyyyMmDd(a) + Text(a, f::Time).substr(0, 5) <
           YyyyMmDd(b) + Text(b, f::Time).substr(0, 5);
  };
  auto by_call = [](const logdata::LogRecord& a, const logdata::LogRecord& b) {
    // The call counts with its first 6 characters, so longer calls that agree that far fall back
    // to date and time.
    return Text(a, f::Call).substr(0, 6) + YyyyMmDd(a) + Text(a, f::Time).substr(0, 5) <
           Text(b, f::Call).substr(0, 6) + YyyyMmDd(b) + Text(b, f::Time).substr(0, 5);
  };
  const std::string esc = "\x1b";
  struct Case {
    const char* file;
    bool by_call, wide;
    const char* title;
  } cases[] = {
      {"LogBook.rdf", false, false, "KESTO Station Log"},
      {"LogBookX.rdf", false, true, "KESTO Station Log"},
      {"ByCall_N.rdf", true, false, "KESTO Station Log by Call"},
      {"ByCall_X.rdf", true, true, "KESTO Station Log by Call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ReportResult r = Run(Builtin(c.file));
    EXPECT_EQ(r.outcome, ReportOutcome::kListed);
    EXPECT_EQ(r.records, 130);
    const std::vector<int> order = c.by_call ? Order(by_call) : Order(by_date);
    // Printer type 0 opens with ESC P, adds byte 0x0F for the wide reports, and ends with ESC @.
    const std::string expected = ExpectedListing(records_, order, c.by_call, c.wide, c.title,
                                                 esc + "P" + (c.wide ? "\x0f" : ""), esc + "@", 55);
    EXPECT_EQ(sink_.bytes_, expected);
  }
  EXPECT_EQ(host_.activity.front(), "Building masks");
}

TEST_F(GeneratorTest, LaserJetCodesAndItsLongerPages) {
  MakeLog(150, 2);
  ReportResult r = Run(Builtin("LogBook.rdf"));
  ASSERT_EQ(r.outcome, ReportOutcome::kListed);
  auto by_date = [](const logdata::LogRecord& a, const logdata::LogRecord& b) {
    return YyyyMmDd(a) + Text(a, f::Time).substr(0, 5) <
           YyyyMmDd(b) + Text(b, f::Time).substr(0, 5);
  };
  const std::string esc = "\x1b";
  EXPECT_EQ(
      sink_.bytes_,
      ExpectedListing(records_, Order(by_date), false, false, "KESTO Station Log",
                      esc + "(10U" + esc + "(s10(s0P" + esc + "&l6.2272C;\r\n", esc + "E", 72));
  r = Run(Builtin("LogBookX.rdf"));
  // The wide report sends the standard codes first and its own after them; the closing form feed
  // here is the one that opens page one.
  const std::string codes = esc + "(10U" + esc + "(s10(s0P" + esc + "&l6.2272C;\r\n" + esc +
                            "(10U" + esc + "(s16.66h(s0P" + esc + "&l6.2272C;\r\n\f";
  EXPECT_EQ(sink_.bytes_.substr(0, codes.size()), codes);
}

ReportDefinition Small(char form_feeds, char page, const std::string& title) {
  ReportDefinition d;
  d.options.border = 'N';
  d.options.vertical = 'N';
  d.options.horizontal = 'N';
  d.options.page = page;
  d.options.form_feeds = form_feeds;
  d.options.title = title;
  DefinitionLine call;
  call.line_code = 1;
  call.field_code = kFieldCall;
  call.length = 6;
  call.sort_number = 1;
  call.operator_code = kOpEq;
  // The pattern is matched from the start of the call and ? stands for one character: W1AW and
  // W2AB match, while W9XAY and WA1B fail at the third character.
  call.value = ValueText("W?A");
  // Both fields carry line code 1, so they share one listing line, with a single space between
  // them when no vertical border is drawn.
  DefinitionLine ask;
  ask.line_code = 1;
  ask.field_code = kFieldAsk;
  ask.length = 4;
  d.lines = {call, ask};
  return d;
}

void SeedCalls(logdata::LogFile& log, std::vector<std::string> calls) {
  log.Open();
  log.current() = logdata::NewControlRecord();
  logdata::StoreSettings(log.current(), "W1AW", "5", 1);
  log.WriteControlRecord();
  for (const std::string& call : calls) {
    log.current() = logdata::EmptyContact();
    logdata::SetText(log.current(), f::Call, call);
    log.AppendRecord();
  }
}

TEST_F(GeneratorTest, PlainListingsAskPerRecordAndSelectByPattern) {
  SeedCalls(log_, {"W1AW", "K1ABC", "W2AB", "W9XAY", "WA1B"});
  // Form feeds N: the record lines only, each Ask answered anew.
  ReportResult r = Run(Small('N', 'Y', std::string(41, ' ')));
  EXPECT_EQ(r.records, 2);
  // Five records, two selected: Ask is called for the selected ones only. With form feeds off, the
  // page setting Y adds no page lines.
  EXPECT_EQ(host_.asked, 2);
  EXPECT_EQ(sink_.bytes_, "\x1bPW1AW   ask1\r\nW2AB   ask2\r\n");
  EXPECT_EQ(sink_.bytes_.find('\f'), std::string::npos);

  // Paged with page numbers off and no title: no title line, no blank line.
  r = Run(Small('Y', 'N', ""));
  EXPECT_EQ(sink_.bytes_, "\x1bP\fW1AW   ask3\r\nW2AB   ask4\r\n\f");
  // A title of spaces still counts as a title: an empty title line and the
  // blank line after it.
  r = Run(Small('Y', 'N', std::string(41, ' ')));
  EXPECT_EQ(sink_.bytes_, "\x1bP\f\r\n \r\nW1AW   ask5\r\nW2AB   ask6\r\n\f");
}

// Records with equal keys come in the order one IdxAdd per record in log
// order would give them, walked here through the index engine itself: a few
// records, and enough of a few calls that the equal keys fill many blocks
// and their splits.
TEST_F(GeneratorTest, EqualKeysComeInTheScratchIndexsOrder) {
  const std::string pattern[] = {"W1AW", "K1ABC", "W1AW", "G3XYZ", "W1AW", "K1ABC", "W1AW"};
  for (const std::size_t count : {std::size_t{7}, std::size_t{3000}}) {
    SCOPED_TRACE(count);
    std::vector<std::string> calls(std::begin(pattern), std::end(pattern));
    // Each full block of seven takes every pattern entry once, in an order shifted by one per
    // block, so the mix of calls stays 4, 2 and 1 in seven. For example, i = 7 gives 36 % 7 = 1,
    // which is K1ABC.
    for (std::size_t i = calls.size(); i < count; ++i) calls.push_back(pattern[(i * 5 + i / 7) % 7]);
    // Each count starts from a new log; the records of the first round would otherwise still stand
    // in front of the second's.
    log_.Close();
    platform::DeleteFile(logdata::kLogFileName);
    log_.Open();
    SeedCalls(log_, calls);
    for (std::int32_t n = 2; n <= log_.RecordCount(); ++n) {
      log_.ReadRecord(n);
      // The name carries the record number, so the listing shows which of the equal calls came
      // where. It is printed as N6, not n6, because the report changes the case.
      logdata::SetText(log_.current(), f::Name, "n" + std::to_string(n));
      log_.WriteRecord(n);
    }
    ReportDefinition d = Small('N', 'N', "");
    d.lines[0].operator_code = kOpNone;
    d.lines[1].field_code = kFieldName;
    d.lines[1].length = 5;
    Run(d);

    index::IdxCreate("REF.IDX", 1, 4);
    for (std::size_t i = 0; i < calls.size(); ++i) {
      // The key is padded to 6, the length of the report's sorted field, and the number is the
      // record's own: calls[0] is record 2.
      index::IdxAdd(Fit(calls[i], 6).c_str(), static_cast<std::int32_t>(i + 2), 4);
    }
    std::string expected = "\x1bP";
    for (std::int32_t n = index::IdxFirst(4); n != -1; n = index::IdxNext(4)) {
      expected += Fit(calls[static_cast<std::size_t>(n - 2)], 6) + " " +
                  Fit("N" + std::to_string(n), 5) + "\r\n";
    }
    index::IdxClose(4);
    platform::DeleteFile("REF.IDX");
    // A failed EXPECT_EQ would print from both long listings; this prints one short message.
    EXPECT_TRUE(sink_.bytes_ == expected) << "not in the scratch index's order";
    if (count == 7) {
      // W1AW stands at positions 0, 2, 4 and 6, which are records 2, 4, 6 and 8, so newest first
      // is 8, 6, 4, 2.
      EXPECT_NE(expected.find("N8   \r\nW1AW   N6   \r\nW1AW   N4   \r\nW1AW   N2   "),
                std::string::npos);
    }
  }
}

TEST_F(GeneratorTest, NothingSelectedWritesNothing) {
  SeedCalls(log_, {"K1ABC", "G3XYZ"});
  ReportResult r = Run(Small('Y', 'Y', "T"));
  EXPECT_EQ(r.outcome, ReportOutcome::kNothingSelected);
  // Empty means that the printer's opening codes are not sent either.
  EXPECT_EQ(sink_.bytes_, "");
  EXPECT_EQ(host_.asked, 0);
}

}  // namespace
}  // namespace kesto::reports
