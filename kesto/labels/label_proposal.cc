#include "kesto/labels/label_proposal.h"

#include <cstddef>

#include "logdata/mode_codes.h"
#include "logdata/report_text.h"
#include "logdata/text_helpers.h"

namespace kesto::labels {
namespace {

namespace f = logdata::field;

// Reply fields of the call book: offset and size.
struct ReplyField {
  std::size_t offset, size;
};
constexpr ReplyField kSurname{49, 21};
constexpr ReplyField kGivenName{70, 12};
constexpr ReplyField kStreet{84, 36};
constexpr ReplyField kCity{120, 21};
constexpr ReplyField kState{141, 3};
constexpr ReplyField kZip{144, 6};

// A reply field up to its 0 byte, never past its size (a full field has no
// 0 byte), cut to `longest` characters.
std::string Field(const platform::CallBook::Reply& reply, ReplyField field,
                  std::size_t longest = ~std::size_t{0}) {
  std::string text;
  for (std::size_t i = field.offset;
       i < field.offset + field.size && reply[i] != 0 && text.size() < longest; ++i) {
    text += static_cast<char>(reply[i]);
  }
  return text;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string TrimLeft(std::string text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? "" : text.substr(start);
}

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

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace

LabelLines ProposeLabel(const logdata::LogRecord& record, platform::CallBook& book) {
  platform::CallBook::Reply reply;
  reply.fill(' ');
  std::string call = logdata::GetText(record, f::Call);
  bool found = book.Present() && book.Lookup(call, reply) && reply[0] == 0;
  if (!found) reply.fill(' ');

  // The surname is trimmed at both ends: a full 21-byte field carries its
  // padding, which would stand between the name and the call.
  std::string name = logdata::NAMECAS2(logdata::TrimBoth(Field(reply, kGivenName)) + " " +
                                       TrimRight(TrimLeft(Field(reply, kSurname))));
  if (Blank(name)) name = TrimRight(logdata::GetText(record, f::Name));
  name = logdata::TrimBoth(name) + " - " + call;

  std::string address = TrimRight(logdata::NAMECAS2(Field(reply, kStreet)));

  std::string city = Field(reply, kCity, 20);
  std::string city_state =
      Blank(city) ? logdata::GetText(record, f::Qth)
                  : logdata::NAMECAS2(TrimRight(city) + ", " + Field(reply, kState, 2));
  city_state = TrimRight(city_state);

  std::string zip = Field(reply, kZip);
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
