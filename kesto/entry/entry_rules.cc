#include "kesto/entry/entry_rules.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "logdata/date_helpers.h"
#include "logdata/log_record.h"
#include "logdata/numbers.h"
#include "logdata/text_helpers.h"

namespace kesto::entry {
namespace {

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string TwoDigits(int value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

}  // namespace

UtcStamp StampUtc(std::string_view local_date, int hour, int minute, int time_zone) {
  int utc = time_zone * 100 + hour * 100 + minute;
  std::string date(local_date);
  // The offset is whole hours, so each step of a day keeps the minutes.
  while (utc > 2399) {
    utc -= 2400;
    date = logdata::CALCDATE(date, 1, 0).date;
  }
  while (utc < 0) {
    utc += 2400;
    date = logdata::CALCDATE(date, 1, 1).date;
  }
  UtcStamp stamp;
  stamp.date = date.substr(0, 6) + (date.size() >= 2 ? date.substr(date.size() - 2) : date);
  stamp.time = TwoDigits(utc / 100) + ":" + TwoDigits(utc % 100);
  return stamp;
}

bool AcceptDate(std::string_view text) {
  int month = 0, day = 0, year = 0;
  if (text.size() == 8 && (text[2] == '-' || text[2] == '/') &&
      (text[5] == '-' || text[5] == '/') && AllDigits(text.substr(0, 2)) &&
      AllDigits(text.substr(3, 2)) && AllDigits(text.substr(6, 2))) {
    logdata::MonthDayYear mdy = logdata::ParseDate(text);
    month = mdy.month;
    day = mdy.day;
    year = mdy.year;
  } else if (text.size() == 6 && AllDigits(text)) {
    month = std::stoi(std::string(text.substr(0, 2)));
    day = std::stoi(std::string(text.substr(2, 2)));
    year = std::stoi(std::string(text.substr(4, 2)));
    year += year >= 80 ? 1900 : 2000;
  } else {
    return false;
  }
  return logdata::ValidDate(month, day, year) == 0;
}

bool AcceptTime(std::string_view text) {
  std::string_view first = text.substr(0, std::min<std::size_t>(2, text.size()));
  std::string_view last = text.size() >= 2 ? text.substr(text.size() - 2) : text;
  return first <= "24" && last <= "60";
}

std::string QslText(std::uint8_t bits) {
  struct Bit {
    std::uint8_t bit;
    const char* text;
  };
  static constexpr Bit kOrder[] = {{logdata::kQslHeWants, "He wants"},
                                   {logdata::kQslSent, "Sent QSL"},
                                   {logdata::kQslYouWant, "You want"},
                                   {logdata::kQslReceived, "Rcvd QSL"}};
  std::string text;
  for (const Bit& b : kOrder) {
    if (!(bits & b.bit)) continue;
    if (!text.empty()) text += ' ';
    text += b.text;
  }
  return text;
}

std::string StoredDate(std::string_view box) {
  if (box.find_first_of("/-") == std::string_view::npos) return std::string(box);
  std::string out;
  for (std::size_t i : {0, 1, 3, 4, 6, 7})
    if (i < box.size()) out += box[i];
  return out;
}

std::string StoredTime(std::string_view box) {
  if (box.find(':') == std::string_view::npos) return std::string(box);
  std::string out;
  for (std::size_t i : {0, 1, 3, 4})
    if (i < box.size()) out += box[i];
  return out;
}

std::string ShownDate(std::string_view stored) {
  std::string s(stored);
  s.resize(6, ' ');
  return logdata::TrimBoth(s.substr(0, 2) + "/" + s.substr(2, 2) + "/" + s.substr(4, 2));
}

std::string ShownTime(std::string_view stored) {
  std::string s(stored);
  s.resize(4, ' ');
  return logdata::TrimBoth(s.substr(0, 2) + ":" + s.substr(2, 2));
}

std::int16_t RstValue(std::string_view box) {
  double value = std::round(logdata::NumericValue(box));
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<std::int16_t>(value);
}

}  // namespace kesto::entry
