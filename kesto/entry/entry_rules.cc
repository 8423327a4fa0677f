/*
 * Judges what was typed into a contact's boxes and turns it from box text to stored text and back.
 * The functions keep no state and take the clock as an argument, so equal input gives an equal
 * answer. The Accept functions only answer yes or no and change nothing, so a caller asks them
 * first and converts afterwards. The Stored and Shown functions are the two directions of one
 * conversion, and FrequencyEntry is the one that may rewrite a number, from MHz to kHz.
 */
#include "kesto/entry/entry_rules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "logdata/amateur_bands.h"
#include "logdata/date_entry.h"
#include "logdata/date_helpers.h"
#include "logdata/log_record.h"
#include "logdata/numbers.h"
#include "logdata/text_helpers.h"

namespace kesto::entry {
namespace {

constexpr std::size_t kFreqWidth = logdata::field::Freq.width;

// Empty text counts as all digits, which lets FrequencyEntry take "7." or ".5" as numbers. The
// cast keeps isdigit defined for bytes above 127.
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

UtcStamp StampUtc(const platform::LocalTime& utc) {
  UtcStamp stamp;
  // Only the last two digits of the year are kept: 7 March 2024 gives "03-07-24".
  stamp.date = TwoDigits(utc.month) + "-" + TwoDigits(utc.day) + "-" + TwoDigits(utc.year % 100);
  stamp.time = TwoDigits(utc.hour) + ":" + TwoDigits(utc.minute);
  return stamp;
}

bool AcceptDate(std::string_view text) { return logdata::ParseTypedDate(text).has_value(); }

bool IsFutureDate(std::string_view text, const platform::LocalTime& utc_now) {
  auto date = logdata::ParseTypedDate(text);
  // A text that is no date is not called a future one; refusing it is left to AcceptDate.
  if (!date) return false;
  logdata::CalendarDate today{utc_now.year, utc_now.month, utc_now.day};
  // With a UTC date of 9 March, 10 March still passes and 11 March is the first to count as
  // future.
  return date->Ordinal() > logdata::DaysAfter(today, 1).Ordinal();
}

bool AcceptTime(std::string_view text) {
  std::string t = logdata::TrimBoth(text);
  std::string digits;
  if (t.size() == 5 && t[2] == ':') {
    digits = t.substr(0, 2) + t.substr(3, 2);
  } else if (t.size() == 4) {
    digits = t;
  } else {
    return false;
  }
  // This must come before std::stoi, which throws on text that does not start with a number.
  if (!AllDigits(digits)) return false;
  int hours = std::stoi(digits.substr(0, 2));
  int minutes = std::stoi(digits.substr(2, 2));
  // "24:00" passes through the second half of the test, while "24:01" fails both.
  return (hours <= 23 && minutes <= 59) || (hours == 24 && minutes == 0);
}

bool AcceptFrequency(std::string_view text) {
  std::string t = logdata::TrimBoth(text);
  // The frequency may be left out, so an empty box is no error.
  if (t.empty()) return true;
  if (t.size() > kFreqWidth || t.find_first_not_of("0123456789.") != std::string::npos) return false;
  std::size_t point = t.find('.');
  if (point != std::string::npos && t.find('.', point + 1) != std::string::npos) return false;
  return t.find_first_not_of("0.") != std::string::npos;  // a digit above zero
}

std::string FrequencyEntry(std::string_view typed) {
  std::string text = logdata::TrimBoth(typed);
  std::size_t point = text.find('.');
  // Splitting at the first point leaves a second one in the right-hand part, where AllDigits
  // fails: "1.2.3" is no number and is returned trimmed.
  bool number = !text.empty() && text != "." &&
                AllDigits(point == std::string::npos
                              ? std::string_view(text)
                              : std::string_view(text).substr(0, point)) &&
                (point == std::string::npos ||
                 AllDigits(std::string_view(text).substr(point + 1)));
  if (!number) return text;
  double value = std::strtod(text.c_str(), nullptr);
  // For "14.074" the value 14.074 lies in no band as kHz, but 14074 does, so the result is
  // "14074.00". A value that fits no band either way is not scaled.
  if (logdata::AmateurBandOfKhz(value) == 0 && logdata::AmateurBandOfKhz(value * 1000) != 0) {
    // The widest form that fits the field: two decimals, one, none.
    for (int decimals = 2; decimals >= 0; --decimals) {
      char khz[32];
      std::snprintf(khz, sizeof khz, "%.*f", decimals, value * 1000);
      if (std::strlen(khz) <= kFreqWidth) return khz;
    }
  }
  // The point is added only where three more characters fit the field; a longer number stays as
  // typed.
  if (point == std::string::npos && text.size() + 3 <= kFreqWidth) return text + ".00";
  return text;
}

bool IsModeListEntry(std::string_view text) {
  const std::string entry = logdata::UpperCase(logdata::TrimBoth(text));
  // "OR" is a word of the help sentence and not a mode.
  if (entry.empty() || entry == "OR") return false;
  // The list's entries are its words, but for the one of two words.
  if (entry == "HF PKT") return true;
  if (entry.find(' ') != std::string::npos) return false;
  std::string_view list = kModeHelp;
  for (std::size_t start = 0; start < list.size();) {
    std::size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    // Whole words are compared, so "T" does not match inside "FT8". HF and PKT alone are halves of
    // the two-word entry accepted above.
    if (list.substr(start, end - start) == entry && entry != "HF" && entry != "PKT") return true;
    start = end + 1;
  }
  return false;
}

std::string QslText(std::uint8_t bits) {
  struct Bit {
    std::uint8_t bit;
    const char* text;
  };
  // The table's order sets the order of the text, whatever the bit values are.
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
  // "03/07/2024" becomes "030724".
  if (auto date = logdata::ParseTypedDate(box)) {
    return TwoDigits(date->month) + TwoDigits(date->day) + TwoDigits(date->year % 100);
  }
  if (box.find_first_of("/-") == std::string_view::npos) return std::string(box);
  std::string out;
  // These are the digit places of "mm/dd/yy", with the separators at 2 and 5 left out. The length
  // test lets a shorter text through, so "12/3" gives "123".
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
  // Padding to six characters keeps the substr calls inside a short or empty text.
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
  // The limits are applied before the cast, because converting a double outside the 16-bit range
  // is undefined. An entry of 40000 gives 32767.
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<std::int16_t>(value);
}

}  // namespace kesto::entry
