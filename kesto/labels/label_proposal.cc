#include "kesto/labels/label_proposal.h"

#include <cstddef>

#include "logdata/mode_codes.h"
#include "logdata/report_text.h"
#include "logdata/text_helpers.h"

namespace kesto::labels {
namespace {

namespace f = logdata::field;

std::string TrimRight(std::string_view text) { return std::string(logdata::TrimRight(text)); }

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A line cut to its box, without trailing blanks (the box shows the rest as
// blank; the label pads it again).
std::string Fit(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return TrimRight(text);
}

// A number as the summary shows it: a leading space when not negative.

// A signed report keeps its own sign; a plain one gets Number's blank.
std::string Report(const logdata::LogRecord& record, logdata::IntField field) {
  std::string text =
      logdata::ReportText(logdata::GetInt(record, field), logdata::GetInt(record, f::Mode));
  return text[0] == '+' || text[0] == '-' ? text : " " + text;
}

std::string Padded(std::string_view text, std::size_t width) {
  return logdata::PadToWidth(text, width);
}

}  // namespace

LabelLines ProposeLabel(const logdata::LogRecord& record, platform::CallBook& book) {
  std::string call = logdata::GetText(record, f::Call);
  // Not found: every field blank, so the log's own name and place are used.
  const platform::CallBookEntry entry =
      platform::LookUpCall(book, call).value_or(platform::CallBookEntry{});

  // The surname is trimmed at both ends: a full 21-byte field carries its
  // padding, which would stand between the name and the call.
  std::string name = logdata::NAMECAS2(logdata::TrimBoth(entry.given_name) + " " +
                                       logdata::TrimBoth(entry.surname));
  if (Blank(name)) name = TrimRight(logdata::GetText(record, f::Name));
  name = logdata::TrimBoth(name) + " - " + call;

  std::string address = TrimRight(logdata::NAMECAS2(entry.street));

  std::string city = entry.city.substr(0, 20);
  std::string city_state =
      Blank(city) ? logdata::GetText(record, f::Qth)
                  : logdata::NAMECAS2(TrimRight(city) + ", " + entry.state.substr(0, 2));
  city_state = TrimRight(city_state);

  const std::string& zip = entry.zip;
  return LabelLines{Fit(name, kLabelLineWidth), Fit(address, kLabelLineWidth),
                    Fit(city_state, kLabelLineWidth), Fit(zip, kZipWidth)};
}

std::string RecordSummary(const logdata::LogRecord& record) {
  std::string date = Padded(logdata::GetText(record, f::Date), 6);
  std::string time = Padded(logdata::GetText(record, f::Time), 4);
  std::string first = Padded("  Call: " + logdata::GetText(record, f::Call), 19);
  if (first.size() > 19) first += ' ';
  first += "Name: " + Padded(logdata::GetText(record, f::Name), 10);
  std::string second = "  QTH: " + Padded(logdata::GetText(record, f::Qth), 41);
  std::string third = "  Date: " + date.substr(0, 2) + "/" + date.substr(2, 2) + "/" +
                      date.substr(4, 2) + "  Time: " + time.substr(0, 2) + ":" +
                      time.substr(2, 2) + "(utc)     " +
                      "  Freq: " + logdata::GetText(record, f::Freq);
  std::string fourth = "  Mode: " + logdata::ModeName(logdata::GetInt(record, f::Mode)) +
                       "  TxRst: " + Report(record, f::SntRST) +
                       "   RxRst: " + Report(record, f::RcvRST);
  return TrimRight(first) + "\r\n" + TrimRight(second) + "\r\n" + third + "\r\n" + fourth;
}

std::string LabelText(const LabelLines& lines) {
  auto line = [](std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text + "\r\n";
  };
  return "\r\n" + line(lines.name, kLabelLineWidth) + line(lines.address, kLabelLineWidth) +
         line(lines.city_state, kLabelLineWidth) + line(lines.zip, kZipWidth) + "\r\n\r\n\r\n";
}

}  // namespace kesto::labels
