#include "adif/contact_adif.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>

#include "adif/adif_bands.h"
#include "adif/adif_modes.h"
#include "adif/adif_text.h"
#include "logdata/amateur_bands.h"
#include "logdata/date_entry.h"
#include "logdata/date_helpers.h"
#include "logdata/mode_codes.h"
#include "logdata/numbers.h"
#include "logdata/record_codec.h"
#include "logdata/report_text.h"
#include "logdata/text_helpers.h"

namespace kesto::adif {
namespace {

namespace f = logdata::field;

bool AllDigits(std::string_view s) {
  // An empty text is not a number; SplitDecimal() tests for empty halves itself.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Callers pass short texts that AllDigits() has accepted, so the value fits an int; a failed read
// would leave 0.
int Number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// ValidDate walks the years from 1899; the log's hundred years of dates are
// few enough to remember each answer.
// Imports convert on several threads: every thread finds the same answer,
// so a relaxed atomic is all the sharing needs.
bool IsDate(int month, int day, int year) {
  if (year < 1980 || year > 2079 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  static std::atomic<std::int8_t> known[100][12][31] = {};  // 0 not asked yet, 1 a date, -1 none
  std::atomic<std::int8_t>& k = known[year - 1980][month - 1][day - 1];
  std::int8_t answer = k.load(std::memory_order_relaxed);
  if (answer == 0) {
    answer = logdata::ValidDate(month, day, year) == 0 ? 1 : -1;
    k.store(answer, std::memory_order_relaxed);
  }
  return answer == 1;
}

std::string TwoDigits(int v) {
  // The braces make a string of these two characters; parentheses would mean a count and a fill
  // character. 7 gives "07", and above 99 only the last two digits remain.
  return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

// A decimal text of digits with at most one point and at least one digit.
bool SplitDecimal(std::string_view s, std::string_view& whole, std::string_view& fraction) {
  // Without a point substr() takes the whole text. A second point lands in the fraction and fails
  // the digit test: "7." and ".5" pass, "." and "1.2.3" do not.
  const std::size_t point = s.find('.');
  whole = s.substr(0, point);
  fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  return (whole.empty() || AllDigits(whole)) && (fraction.empty() || AllDigits(fraction));
}

std::string WithoutLeadingZeros(std::string s) {
  const std::size_t first = s.find_first_not_of('0');
  // A text of zeros only, or an empty one, becomes "0".
  return first == std::string::npos ? "0" : s.substr(first);
}

std::string Cut(std::string_view text, std::size_t width, bool& cut) {
  std::string trimmed = logdata::TrimBoth(text);
  // Measured after trimming, so blanks around the text do not count as a cut, and trimmed again
  // because the cut may fall just after a blank. `cut` is only ever set, so the caller must start
  // it at false.
  if (trimmed.size() > width) {
    cut = true;
    trimmed = logdata::TrimBoth(trimmed.substr(0, width));
  }
  return trimmed;
}

// A stored text field as its text: the bytes before the NUL, blanks around
// it removed (what packing makes of it).
std::string_view PackedText(const logdata::LogRecord& r, logdata::TextField field) {
  return logdata::TrimLeft(logdata::TrimRight(logdata::StoredText(r, field)));
}

double ValueOf(std::string_view decimal) {
  // Stays 0 when no number can be read, and does not depend on the locale as strtod() would.
  double v = 0;
  std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
  return v;
}

// A shortcut past KhzOfMhz(MhzOfKhz()) for the usual stored frequency: the
// text as read (no leading zero, a point) with decimals after its point.
bool ReadsBackAsItself(std::string_view stored, std::string_view khz) {
  const std::size_t point = stored.find('.');
  // A text without a point has to take the long way, since KhzOfMhz() would add a point and zeros
  // to it.
  return stored == khz && point != std::string_view::npos && point > 0 &&
         point + 1 < stored.size();
}

// True when the ADIF mode of `code` reads back as `code`; remembered for the
// codes in use.
bool ModeSaysTheCode(std::int16_t code, const AdifMode& mode) {
  const auto says = [&] {
    return CodeOfAdifMode(mode.mode, mode.submode).value_or(logdata::kNoMode) == code;
  };
  if (code < -64 || code >= 64) return says();
  static std::atomic<std::int8_t> known[128] = {};  // 0 not asked yet, 1 yes, -1 no
  std::atomic<std::int8_t>& k = known[code + 64];
  std::int8_t answer = k.load(std::memory_order_relaxed);
  if (answer == 0) {
    answer = says() ? 1 : -1;
    k.store(answer, std::memory_order_relaxed);
  }
  return answer == 1;
}

// --- writing fields

// The text of one record, put together in an array and appended to the
// output at once (the export writes millions of fields); what does not fit
// goes to the output on the way.
class RecordText {
 public:
  explicit RecordText(std::string& out) : out_(out) {}
  ~RecordText() { out_.append(text_, size_); }
  RecordText(const RecordText&) = delete;
  RecordText& operator=(const RecordText&) = delete;

  // Where the next `n` bytes go, or nullptr when the array cannot hold them.
  char* Room(std::size_t n) {
    if (n > sizeof text_ - size_) {
      out_.append(text_, size_);
      size_ = 0;
      if (n > sizeof text_) return nullptr;
    }
    return text_ + size_;
  }
  // `n` bytes were written at Room().
  void Used(std::size_t n) { size_ += n; }
  RecordText& operator+=(std::string_view bytes) {
    if (char* p = Room(bytes.size())) {
      std::memcpy(p, bytes.data(), bytes.size());
      Used(bytes.size());
    } else {
      out_.append(bytes);
    }
    return *this;
  }

 private:
  std::string& out_;
  std::size_t size_ = 0;
  char text_[1024];
};

// "<NAME:LENGTH[:TYPE]>VALUE ", for fields of any name.
void Field(RecordText& out, std::string_view name, std::string_view value,
           std::string_view type = {}) {
  constexpr std::size_t kDigits = 20;  // of a length
  char digits[kDigits];
  const char* digits_end = std::to_chars(digits, digits + kDigits, value.size()).ptr;
  const std::string_view length(digits, static_cast<std::size_t>(digits_end - digits));
  // "<" name ":" length ":" type ">" value " "
  char* p = out.Room(name.size() + length.size() + value.size() + 6);
  if (p == nullptr) {  // a value longer than a record's array
    out += "<";
    out += name;
    out += ":";
    out += length;
    if (!type.empty()) {
      out += ":";
      out += type.substr(0, 1);
    }
    out += ">";
    out += value;
    out += " ";
    return;
  }
  char* const start = p;
  *p++ = '<';
  std::memcpy(p, name.data(), name.size());
  p += name.size();
  *p++ = ':';
  std::memcpy(p, length.data(), length.size());
  p += length.size();
  if (!type.empty()) {
    *p++ = ':';
    *p++ = type.front();
  }
  *p++ = '>';
  std::memcpy(p, value.data(), value.size());
  p += value.size();
  *p++ = ' ';
  out.Used(static_cast<std::size_t>(p - start));
}

void NumberField(RecordText& out, std::string_view name, int value, std::string_view type = {}) {
  char text[16];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  Field(out, name, std::string_view(text, static_cast<std::size_t>(end - text)), type);
}

void ExactField(RecordText& out, std::string_view name, std::string_view cp437) {
  Field(out, name, EscapedText(cp437), "S");
}

// A text field with a standard ADIF field: written as ASCII, and exactly in
// `exact_name` when importing the ASCII would not give the stored text back.
// A shortcut past the import for the common texts of printable ASCII that
// it leaves alone: a call without small letters, any comment (both stored
// trimmed and within their width).
bool SurelyImportsAsItself(std::string_view name, std::string_view stored) {
  // A comment's import only trims and cuts, which changes nothing here. Names and QTHs also pass
  // through NAMECAS2(), so they get no shortcut.
  if (name == "COMMENT") return true;
  if (name != "CALL") return false;
  for (char c : stored)
    if (c >= 'a' && c <= 'z') return false;
  return true;
}

template <typename Import>
void TextField(RecordText& out, std::string_view name, std::string_view exact_name,
               std::string_view stored, Import import) {
  std::string transliterated;
  std::string_view ascii = stored;
  const bool plain = IsPrintableAscii(stored);
  if (!plain) ascii = transliterated = AsciiOf(stored);
  if (!ascii.empty()) Field(out, name, ascii);
  bool cut = false;
  if (!(plain && SurelyImportsAsItself(name, stored)) && import(ascii, cut) != stored)
    ExactField(out, exact_name, stored);
}

// --- reading fields

enum class Id {
  kUnknown,
  kCall,
  kQsoDate,
  kTimeOn,
  kFreq,
  kBand,
  kMode,
  kSubmode,
  kRstSent,
  kRstRcvd,
  kName,
  kQth,
  kComment,
  kQslSent,
  kQslRcvd,
  kStationCallsign,
  kOperator,
  // IsExactField() counts everything from here on as KESTO's own, so a standard field must be
  // added above this point.
  kAppCall,
  kAppName,
  kAppQth,
  kAppCmnt,
  kAppFreq,
  kAppDate,
  kAppTime,
  kAppMode,
  kAppQsl,
  kAppSelCal,
  kAppDelMark,
  // Gives the size of the index array in ContactOfAdif(), so it stays last.
  kCount
};

struct Known {
  std::string_view name;
  Id id;
};
// Names stand in upper case, as NameIs() needs. An Id missing from this table is never found in a
// file.
constexpr Known kKnown[] = {
    {"CALL", Id::kCall},
    {"QSO_DATE", Id::kQsoDate},
    {"TIME_ON", Id::kTimeOn},
    {"FREQ", Id::kFreq},
    {"BAND", Id::kBand},
    {"MODE", Id::kMode},
    {"SUBMODE", Id::kSubmode},
    {"RST_SENT", Id::kRstSent},
    {"RST_RCVD", Id::kRstRcvd},
    {"NAME", Id::kName},
    {"QTH", Id::kQth},
    {"COMMENT", Id::kComment},
    {"QSL_SENT", Id::kQslSent},
    {"QSL_RCVD", Id::kQslRcvd},
    {"STATION_CALLSIGN", Id::kStationCallsign},
    {"OPERATOR", Id::kOperator},
    {"APP_KESTO_CALL", Id::kAppCall},
    {"APP_KESTO_NAME", Id::kAppName},
    {"APP_KESTO_QTH", Id::kAppQth},
    {"APP_KESTO_CMNT", Id::kAppCmnt},
    {"APP_KESTO_FREQ", Id::kAppFreq},
    {"APP_KESTO_DATE", Id::kAppDate},
    {"APP_KESTO_TIME", Id::kAppTime},
    {"APP_KESTO_MODE", Id::kAppMode},
    {"APP_KESTO_QSL", Id::kAppQsl},
    {"APP_KESTO_SELCAL", Id::kAppSelCal},
    {"APP_KESTO_DELMARK", Id::kAppDelMark},
};

// The names by a hash of their length and three of their letters in either
// case, which sets each apart: a name is compared with one of them only, and
// no state is kept (records are converted on several threads).
std::size_t NameBucket(std::string_view name) {
  const auto up = [](char c) {
    return static_cast<std::size_t>(static_cast<unsigned char>(c) & ~0x20u);
  };
  const char fourth_last = name.size() >= 4 ? name[name.size() - 4] : name.front();
  return (name.size() + up(name.front()) + up(fourth_last) * 3 + up(name.back()) * 17) % 64;
}

// NameIs for the names of the table (capitals and "_"): a name character
// (adi_reader.h) without its 0x20 bit is one of them only when it is that
// letter in either case or "_" itself.
bool SameName(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  std::uint64_t differ = 0;
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {  // eight at a time: the names are short
    std::uint64_t a, b;
    std::memcpy(&a, name.data() + i, 8);
    std::memcpy(&b, upper.data() + i, 8);
    differ |= (a & 0xDFDFDFDFDFDFDFDFull) ^ b;
  }
  for (; i < name.size(); ++i)
    differ |= (static_cast<unsigned char>(name[i]) & 0xDFu) ^ static_cast<unsigned char>(upper[i]);
  return differ == 0;
}

Id IdOf(std::string_view name) {
  struct Buckets {
    const Known* names[64][2] = {};  // one each today
    bool crowded[64] = {};           // a name found no slot: look through all
    Buckets() {
      for (const Known& k : kKnown) {
        const std::size_t b = NameBucket(k.name);
        auto slot = std::find(std::begin(names[b]), std::end(names[b]), nullptr);
        if (slot == std::end(names[b])) {
          crowded[b] = true;
        } else {
          *slot = &k;
        }
      }
    }
  };
  static const Buckets buckets;
  if (name.empty()) return Id::kUnknown;
  const std::size_t b = NameBucket(name);
  if (buckets.crowded[b]) {
    for (const Known& k : kKnown)
      if (SameName(name, k.name)) return k.id;
    return Id::kUnknown;
  }
  for (const Known* k : buckets.names[b]) {
    if (k == nullptr) break;
    if (SameName(name, k->name)) return k->id;
  }
  return Id::kUnknown;
}

bool IsExactField(Id id) { return id >= Id::kAppCall; }

// An RST as the add form reads its box: a number, rounded, kept within 16
// bits; `ok` is false when the text does not start with one.
std::int16_t RstOf(std::string_view text, bool& ok) {
  const std::string t = logdata::TrimBoth(text);
  std::string_view v = t;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  const std::size_t i = (!v.empty() && v.front() == '-') ? 1 : 0;
  const auto digit = [&](std::size_t k) { return k < v.size() && v[k] >= '0' && v[k] <= '9'; };
  // Accepts "599", "-12" and ".5", but not a lone sign or point.
  ok = digit(i) || (i < v.size() && v[i] == '.' && digit(i + 1));
  double d = std::round(logdata::NumericValue(v));
  // Kept in range while still a double, because converting a double that 16 bits cannot hold is
  // undefined; 40000 becomes 32767.
  d = std::max<double>(std::numeric_limits<std::int16_t>::min(),
                       std::min<double>(std::numeric_limits<std::int16_t>::max(), d));
  return static_cast<std::int16_t>(d);
}

std::optional<int> SmallNumber(std::string_view text, int low, int high) {
  const std::string t = logdata::TrimBoth(text);
  std::string_view digits = t;
  bool negative = false;
  if (!digits.empty() && digits[0] == '-') {
    negative = true;
    digits.remove_prefix(1);
  }
  // Six digits at most keep the value well inside an int before the range is tested. A leading "+"
  // is refused.
  if (!AllDigits(digits) || digits.size() > 6) return std::nullopt;
  int v = Number(digits) * (negative ? -1 : 1);
  if (v < low || v > high) return std::nullopt;
  return v;
}

}  // namespace

// Moves the point three places in the text itself, so no digit is lost to binary rounding:
// "14025.5" becomes "14.0255".
std::optional<std::string> MhzOfKhz(std::string_view khz) {
  std::string_view whole, fraction;
  if (!SplitDecimal(khz, whole, fraction)) return std::nullopt;
  std::string padded(whole);
  // Four digits leave at least one in front of the last three: "7" becomes "0007" and then
  // "0.007".
  if (padded.size() < 4) padded.insert(0, 4 - padded.size(), '0');
  if (padded.find_first_not_of('0') == std::string::npos &&
      fraction.find_first_not_of('0') == std::string_view::npos)
    return std::nullopt;  // a frequency of 0 is no frequency
  std::string mhz = WithoutLeadingZeros(padded.substr(0, padded.size() - 3));
  mhz += '.';
  mhz += padded.substr(padded.size() - 3);
  mhz += fraction;
  return mhz;
}

// The way back from MhzOfKhz(): "14.0255" splits into "14", "025" and "5" and becomes "14025.5".
std::optional<std::string> KhzOfMhz(std::string_view mhz) {
  std::string_view whole, fraction;
  const std::string trimmed = logdata::TrimBoth(mhz);
  if (!SplitDecimal(trimmed, whole, fraction)) return std::nullopt;
  std::string thousandths(fraction.substr(0, 3));
  // Missing decimals are zeros: "7.1" gives "100" here and 7100 kHz below.
  thousandths.resize(3, '0');
  std::string khz = WithoutLeadingZeros(std::string(whole) + thousandths);
  std::string rest(fraction.size() > 3 ? fraction.substr(3) : std::string_view());
  if (khz == "0" && rest.find_first_not_of('0') == std::string::npos) return std::nullopt;
  // The log reads a frequency without a point as tens of Hz: whole kHz keep
  // a point and two zeros, as the add form stores them.
  if (rest.empty()) rest = "00";
  const std::size_t width = f::Freq.width;
  // The whole kHz, the point and at least one decimal must fit, or the frequency is refused.
  if (khz.size() + 2 > width) return std::nullopt;
  // Further decimals are cut off, not rounded.
  if (khz.size() + 1 + rest.size() > width) rest.resize(width - khz.size() - 1);
  return khz + "." + rest;
}

std::optional<std::string> AdifDateOf(std::string_view mmddyy) {
  if (mmddyy.size() != 6 || !AllDigits(mmddyy)) return std::nullopt;
  const int month = Number(mmddyy.substr(0, 2)), day = Number(mmddyy.substr(2, 2));
  int year = Number(mmddyy.substr(4, 2));
  // Two-digit years 80 to 99 belong to the 1900s and 00 to 79 to the 2000s, so "022900" becomes
  // "20000229".
  year += year < 80 ? 2000 : 1900;
  if (!IsDate(month, day, year)) return std::nullopt;
  return std::to_string(year) + TwoDigits(month) + TwoDigits(day);
}

std::string NextAdifDay(std::string_view yyyymmdd) {
  logdata::CalendarDate day{Number(yyyymmdd.substr(0, 4)), Number(yyyymmdd.substr(4, 2)),
                            Number(yyyymmdd.substr(6, 2))};
  day = logdata::DaysAfter(day, 1);
  return std::to_string(day.year) + TwoDigits(day.month) + TwoDigits(day.day);
}

std::optional<std::string> StoredDateOf(std::string_view yyyymmdd) {
  const std::string t = logdata::TrimBoth(yyyymmdd);
  if (t.size() != 8 || !AllDigits(t)) return std::nullopt;
  const int year = Number(std::string_view(t).substr(0, 4));
  const int month = Number(std::string_view(t).substr(4, 2));
  const int day = Number(std::string_view(t).substr(6, 2));
  // IsDate() admits only 1980 to 2079, which lets AdifDateOf() recover the century from the two
  // digits kept: "19991231" is stored as "123199".
  if (!IsDate(month, day, year)) return std::nullopt;
  return TwoDigits(month) + TwoDigits(day) + TwoDigits(year % 100);
}

std::optional<std::string> AdifTimeOf(std::string_view hhmm) {
  // Nothing is trimmed here, so a time of any other length is refused.
  if (hhmm.size() != 4 || !AllDigits(hhmm)) return std::nullopt;
  if (Number(hhmm.substr(0, 2)) > 23 || Number(hhmm.substr(2, 2)) > 59) return std::nullopt;
  return std::string(hhmm);
}

std::optional<std::string> StoredTimeOf(std::string_view adif_time) {
  const std::string t = logdata::TrimBoth(adif_time);
  if ((t.size() != 4 && t.size() != 6) || !AllDigits(t)) return std::nullopt;
  const std::string_view v = t;
  if (Number(v.substr(0, 2)) > 23 || Number(v.substr(2, 2)) > 59) return std::nullopt;
  // Seconds must be valid although they are then dropped: "235959" gives "2359", "235999" gives
  // nothing.
  if (t.size() == 6 && Number(v.substr(4, 2)) > 59) return std::nullopt;
  return t.substr(0, 4);
}

// This and the next three are used by ContactOfAdif() to read a field and by TextField() to
// foresee that reading, so both must go on using the same function.
std::string ImportedCall(std::string_view cp437, bool& cut) {
  return logdata::UpperCase(Cut(cp437, f::Call.width, cut));
}
std::string ImportedName(std::string_view cp437, bool& cut) {
  return logdata::NAMECAS2(Cut(cp437, f::Name.width, cut));
}
std::string ImportedQth(std::string_view cp437, bool& cut) {
  return logdata::NAMECAS2(Cut(cp437, f::Qth.width, cut));
}
std::string ImportedComment(std::string_view cp437, bool& cut) {
  return Cut(cp437, f::Cmnt.width, cut);
}

QslLetters QslLettersOf(std::uint8_t bits) {
  QslLetters l;
  // A card sent hides a card wanted, and likewise for received. With both bits set only "Y" is
  // left, and the export then writes the whole byte as well.
  if (bits & logdata::kQslSent)
    l.sent = 'Y';
  else if (bits & logdata::kQslHeWants)
    l.sent = 'R';
  if (bits & logdata::kQslReceived)
    l.rcvd = 'Y';
  else if (bits & logdata::kQslYouWant)
    l.rcvd = 'R';
  return l;
}

std::uint8_t QslBitsOf(std::string_view sent, std::string_view rcvd) {
  std::uint8_t bits = 0;
  const std::string s = logdata::TrimBoth(sent), r = logdata::TrimBoth(rcvd);
  if (NameIs(s, "Y")) bits |= logdata::kQslSent;
  // "Q" here and "V" below are accepted though QslLettersOf() writes only "Y" and "R". Other
  // letters set no bit.
  if (NameIs(s, "R") || NameIs(s, "Q")) bits |= logdata::kQslHeWants;
  if (NameIs(r, "Y") || NameIs(r, "V")) bits |= logdata::kQslReceived;
  if (NameIs(r, "R")) bits |= logdata::kQslYouWant;
  return bits;
}

int BandOfStoredFreq(std::string_view freq) {
  // MhzOfKhz() takes only a plain decimal, so the stored form is normalised first; what still
  // cannot be read gives band 0.
  const std::optional<std::string> mhz = MhzOfKhz(logdata::NormaliseFreq(freq));
  return mhz ? BandOfMhz(ValueOf(*mhz)) : 0;
}

void AppendField(std::string& out, std::string_view name, std::string_view value,
                 std::string_view end) {
  out += '<';
  out += name;
  out += ':';
  out += std::to_string(value.size());
  out += '>';
  out += value;
  out += end;
}

int BandOfAdifRecord(const AdiRecord& record) {
  if (const AdiField* band = record.Find("BAND"))
    if (const int number = BandNamed(logdata::TrimBoth(band->value)); number != 0) return number;
  const AdiField* freq = record.Find("FREQ");
  const std::optional<std::string> khz = freq ? KhzOfMhz(freq->value) : std::nullopt;
  return khz ? BandOfStoredFreq(*khz) : 0;
}

namespace {

void RawField(RecordText& out, std::string_view name, std::string_view value) {
  Field(out, name, value);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The companion's standard fields that still say what the record holds.
struct Overrides {
  const logdata::CompanionField* field[static_cast<int>(Id::kCount)] = {};
  bool band_only = false;
  const logdata::CompanionField* Get(Id id) const { return field[static_cast<int>(id)]; }
};

Overrides OverridesOf(const logdata::CompanionFields* companion) {
  Overrides o;
  if (companion == nullptr) return o;
  for (const logdata::CompanionField& f : *companion) {
    if (f.name == kBandOnlyField) o.band_only = true;
    const Id id = IdOf(f.name);
    if (id == Id::kUnknown || IsExactField(id)) continue;
    if (o.field[static_cast<int>(id)] == nullptr) o.field[static_cast<int>(id)] = &f;
  }
  return o;
}

template <typename Import>
bool StillSays(const logdata::CompanionField* o, std::string_view stored, Import import) {
  if (o == nullptr) return false;
  bool replaced = false, cut = false;
  return import(Cp437OfValue(o->value, replaced), cut) == stored;
}

// The text field of the table, or the companion's value while it says the same.
template <typename Import>
void TextFieldOr(RecordText& out, std::string_view name, std::string_view exact_name,
                 std::string_view stored, Import import, const logdata::CompanionField* o) {
  if (StillSays(o, stored, import)) {
    Field(out, name, o->value);
    return;
  }
  TextField(out, name, exact_name, stored, import);
}

// The lower edge of an ADIF band as the log stores a frequency.
std::optional<std::string> LowerEdgeKhz(int band) {
  const logdata::AmateurBand* b = logdata::AmateurBandNumbered(band);
  if (b == nullptr) return std::nullopt;
  char mhz[32];
  std::snprintf(mhz, sizeof mhz, "%.6f", b->lower_khz / 1000);
  std::string text = mhz;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return KhzOfMhz(text);
}

// The code an ADIF mode pair gives on import (a known mode with an unknown
// submode keeps the mode's code).
std::int16_t ImportedCode(std::string_view mode, std::string_view submode) {
  const std::string m = logdata::TrimBoth(mode), s = logdata::TrimBoth(submode);
  if (std::optional<std::int16_t> code = CodeOfAdifMode(m, s)) return *code;
  return CodeOfAdifMode(m, "").value_or(logdata::kNoMode);
}

void AppendRecord(const logdata::LogRecord& stored, std::string_view station_call,
                  const logdata::CompanionFields* companion, std::string& into,
                  ExportCounts& counts) {
  RecordText out(into);
  const Overrides o = OverridesOf(companion);
  bool inexact = false;
  TextFieldOr(out, "CALL", "APP_KESTO_CALL", PackedText(stored, f::Call), ImportedCall,
              o.Get(Id::kCall));

  const std::string_view date = PackedText(stored, f::Date);
  const std::string_view time = PackedText(stored, f::Time);
  const std::optional<std::string> adif_date = AdifDateOf(date);
  // The log takes 24:00 for the end of a day; ADIF has it as 00:00 of the
  // next. The stored pair goes along for the import to read back exactly.
  const bool end_of_day = adif_date && time == "2400";
  if (end_of_day) {
    Field(out, "QSO_DATE", NextAdifDay(*adif_date));
    ExactField(out, "APP_KESTO_DATE", date);
  } else if (adif_date) {
    const logdata::CompanionField* d = o.Get(Id::kQsoDate);
    Field(out, "QSO_DATE", d && StoredDateOf(d->value) == date ? d->value : *adif_date);
  } else {
    ExactField(out, "APP_KESTO_DATE", date);
    ++counts.date_not_a_date;
    inexact = true;
  }
  if (end_of_day) {
    Field(out, "TIME_ON", "0000");
    ExactField(out, "APP_KESTO_TIME", time);
  } else if (std::optional<std::string> adif = AdifTimeOf(time)) {
    const logdata::CompanionField* t = o.Get(Id::kTimeOn);
    Field(out, "TIME_ON", t && StoredTimeOf(t->value) == time ? t->value : *adif);
  } else if (!time.empty()) {
    ExactField(out, "APP_KESTO_TIME", time);
    ++counts.time_not_a_time;
    inexact = true;
  }

  const std::string_view freq = PackedText(stored, f::Freq);
  const std::string khz = logdata::NormaliseFreq(freq);
  std::optional<std::string> mhz = MhzOfKhz(khz);
  const logdata::CompanionField* freq_field = o.Get(Id::kFreq);
  if (freq_field && KhzOfMhz(freq_field->value) != freq) freq_field = nullptr;
  if (mhz) {
    const int band = BandOfMhz(ValueOf(*mhz));
    const bool band_only = o.band_only && band != 0 && LowerEdgeKhz(band) == freq;
    if (!band_only) Field(out, "FREQ", freq_field ? freq_field->value : *mhz);
    if (band != 0) {
      const logdata::CompanionField* b = o.Get(Id::kBand);
      Field(out, "BAND", b && BandNamed(b->value) == band ? b->value : BandName(band));
    }
  } else if (!khz.empty()) {
    ++counts.freq_not_a_number;
    inexact = true;
  }
  if (!freq_field && (!mhz || !ReadsBackAsItself(freq, khz))) {
    if (std::optional<std::string> back = mhz ? KhzOfMhz(*mhz) : std::optional<std::string>();
        back.value_or("") != freq)
      ExactField(out, "APP_KESTO_FREQ", freq);
  }

  const std::int16_t code = logdata::GetInt(stored, f::Mode);
  const AdifMode mode = AdifModeOf(code);
  std::string_view comment = PackedText(stored, f::Cmnt);
  const logdata::CompanionField* om = o.Get(Id::kMode);
  const logdata::CompanionField* os = o.Get(Id::kSubmode);
  if (om && ImportedCode(om->value, os ? os->value : "") == code) {
    // The mode as it was read; the import kept it at the end of the comment.
    Field(out, "MODE", om->value);
    if (os) Field(out, "SUBMODE", os->value);
    bool replaced = false;
    const std::string kept =
        "[" + Cp437OfValue(logdata::TrimBoth(os ? os->value : om->value), replaced) + "]";
    if (comment.size() >= kept.size() && comment.substr(comment.size() - kept.size()) == kept) {
      comment.remove_suffix(kept.size());
      while (!comment.empty() && comment.back() == ' ') comment.remove_suffix(1);
    }
  } else if (!mode.mode.empty()) {
    Field(out, "MODE", mode.mode);
    if (os && ImportedCode(mode.mode, os->value) == code)
      Field(out, "SUBMODE", os->value);
    else if (!mode.submode.empty())
      Field(out, "SUBMODE", mode.submode);
  } else if (code != logdata::kNoMode) {
    ++counts.mode_without_adif;
    inexact = true;
  }
  if (!ModeSaysTheCode(code, mode)) NumberField(out, "APP_KESTO_MODE", code, "N");

  for (const auto& [id, name, rst_field] :
       {std::tuple{Id::kRstSent, "RST_SENT", f::SntRST}, {Id::kRstRcvd, "RST_RCVD", f::RcvRST}}) {
    const std::int16_t rst = logdata::GetInt(stored, rst_field);
    bool ok = false;
    if (const logdata::CompanionField* r = o.Get(id); r && RstOf(r->value, ok) == rst)
      Field(out, name, r->value);
    else if (rst != 0)
      Field(out, name, logdata::ReportText(rst, code));
  }

  TextFieldOr(out, "NAME", "APP_KESTO_NAME", PackedText(stored, f::Name), ImportedName,
              o.Get(Id::kName));
  TextFieldOr(out, "QTH", "APP_KESTO_QTH", PackedText(stored, f::Qth), ImportedQth,
              o.Get(Id::kQth));
  const logdata::CompanionField* oc = o.Get(Id::kComment);
  bool comment_written = false;
  if (oc && !comment.empty() && comment.size() < PackedText(stored, f::Cmnt).size()) {
    // Cut to make room for the mode: the comment as read still begins so.
    bool replaced = false, cut = false;
    if (StartsWith(ImportedComment(Cp437OfValue(oc->value, replaced), cut), comment)) {
      Field(out, "COMMENT", oc->value);
      comment_written = true;
    }
  }
  if (!comment_written) TextFieldOr(out, "COMMENT", "APP_KESTO_CMNT", comment, ImportedComment, oc);

  const std::uint8_t bits = logdata::GetByte(stored, f::QSL);
  const QslLetters letters = QslLettersOf(bits);
  constexpr std::uint8_t kSentBits = logdata::kQslSent | logdata::kQslHeWants;
  constexpr std::uint8_t kRcvdBits = logdata::kQslReceived | logdata::kQslYouWant;
  if (const logdata::CompanionField* q = o.Get(Id::kQslSent);
      q && (QslBitsOf(q->value, "") & kSentBits) == (bits & kSentBits))
    Field(out, "QSL_SENT", q->value);
  else if (letters.sent)
    Field(out, "QSL_SENT", std::string_view(&letters.sent, 1));
  if (const logdata::CompanionField* q = o.Get(Id::kQslRcvd);
      q && (QslBitsOf("", q->value) & kRcvdBits) == (bits & kRcvdBits))
    Field(out, "QSL_RCVD", q->value);
  else if (letters.rcvd)
    Field(out, "QSL_RCVD", std::string_view(&letters.rcvd, 1));
  const char sent[2] = {letters.sent, 0}, rcvd[2] = {letters.rcvd, 0};
  if (QslBitsOf(sent, rcvd) != bits) NumberField(out, "APP_KESTO_QSL", bits, "N");

  if (const std::string_view selcal = PackedText(stored, f::SelCal); !selcal.empty())
    ExactField(out, "APP_KESTO_SELCAL", selcal);
  if (std::uint8_t mark = logdata::GetByte(stored, f::DelMark); mark != 0)
    NumberField(out, "APP_KESTO_DELMARK", mark, "N");

  const std::string call = station_call.empty() ? std::string() : AsciiOf(station_call);
  for (const auto& [id, name] :
       {std::pair{Id::kStationCallsign, "STATION_CALLSIGN"}, {Id::kOperator, "OPERATOR"}}) {
    if (const logdata::CompanionField* own = o.Get(id))
      Field(out, name, own->value);
    else if (!call.empty())
      Field(out, name, call);
  }
  if (companion != nullptr) {
    for (const logdata::CompanionField& extra : *companion) {
      if (IdOf(extra.name) == Id::kUnknown && !StartsWith(extra.name, "APP_KESTO_"))
        RawField(out, extra.name, extra.value);
    }
  }
  out += "<EOR>\r\n";
  ++counts.contacts;
  if (inexact) ++counts.inexact;
}

}  // namespace

void AppendAdifRecord(const logdata::LogRecord& stored, std::string_view station_call,
                      std::string& out, ExportCounts& counts) {
  AppendRecord(stored, station_call, nullptr, out, counts);
}

void AppendAdifRecord(const logdata::LogRecord& stored, std::string_view station_call,
                      const logdata::CompanionFields& companion, std::string& out,
                      ExportCounts& counts) {
  AppendRecord(stored, station_call, companion.empty() ? nullptr : &companion, out, counts);
}

int AppendFieldsWithoutPlace(const AdiRecord& record, const ImportedContact& contact,
                             const logdata::LogRecord& stored, std::string_view station_call,
                             std::int32_t number, std::string& entries) {
  std::string fields;
  const int count = AppendFieldsWithoutPlaceTo(record, contact, stored, station_call, fields);
  if (count > 0)
    logdata::AppendCompanionEntryRaw(entries, number, logdata::StampOf(stored), fields,
                                     static_cast<std::uint16_t>(count));
  return count;
}

namespace {

// The value of each standard field (the first of its name) in one record as
// AppendRecord writes it: "<NAME:LENGTH[:TYPE]>VALUE" each, well formed, so
// that the values are found by their lengths alone.
void WrittenValues(std::string_view text, std::optional<std::string_view>* written) {
  const std::size_t size = text.size();
  for (std::size_t at = 0;; ++at) {
    while (at < size && text[at] != '<') ++at;  // the blank after a value
    std::size_t name_end = at + 1;
    while (name_end < size && text[name_end] != ':' && text[name_end] != '>') ++name_end;
    if (name_end >= size || text[name_end] == '>') break;  // <EOR>
    std::size_t length = 0, p = name_end + 1;
    for (; p < size && text[p] >= '0' && text[p] <= '9'; ++p)
      length = length * 10 + static_cast<std::size_t>(text[p] - '0');
    while (p < size && text[p] != '>') ++p;  // past a type
    if (p >= size || length > size - p - 1) break;
    const Id id = IdOf(text.substr(at + 1, name_end - at - 1));
    if (id != Id::kUnknown && !written[static_cast<int>(id)])
      written[static_cast<int>(id)] = text.substr(p + 1, length);
    at = p + length;
  }
}

}  // namespace

int AppendFieldsWithoutPlaceTo(const AdiRecord& record, const ImportedContact& contact,
                               const logdata::LogRecord& stored, std::string_view station_call,
                               std::string& fields_out) {
  // The standard fields as the export would write them, by field. The
  // buffers are kept from record to record, one set a thread.
  thread_local std::string text;
  text.clear();
  ExportCounts ignored;
  AppendRecord(stored, station_call, nullptr, text, ignored);
  std::optional<std::string_view> written[static_cast<int>(Id::kCount)];
  WrittenValues(text, written);
  bool seen[static_cast<int>(Id::kCount)] = {};
  // Names upper-cased into one buffer: the import keeps millions of fields.
  thread_local std::string names;
  names.clear();
  struct Kept {
    std::size_t name_at, name_size;
    std::string_view value;
  };
  thread_local std::vector<Kept> kept;
  kept.clear();
  for (const AdiField& field : record.fields) {
    if (field.value.empty()) continue;
    const Id id = IdOf(field.name);
    if (id != Id::kUnknown) {
      if (IsExactField(id) || seen[static_cast<int>(id)]) continue;  // a second of the same
      seen[static_cast<int>(id)] = true;
      if (written[static_cast<int>(id)] == field.value) continue;
    }
    const std::size_t at = names.size();
    for (char c : field.name) names += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    const std::string_view name(names.data() + at, field.name.size());
    if (StartsWith(name, "APP_KESTO_") || !logdata::IsCompanionName(name)) {
      names.resize(at);
      continue;
    }
    kept.push_back({at, field.name.size(), field.value});
  }
  if (contact.band_only) {
    kept.push_back({names.size(), kBandOnlyField.size(), "Y"});
    names += kBandOnlyField;
  }
  if (kept.empty()) return 0;
  logdata::CompanionFields fields;
  fields.reserve(kept.size());
  for (const Kept& k : kept)
    fields.push_back({std::string_view(names).substr(k.name_at, k.name_size), k.value});
  logdata::AppendCompanionFields(fields_out, fields);
  return static_cast<int>(fields.size());
}

ImportedContact ContactOfAdif(const AdiRecord& record, std::string_view station_call) {
  ImportedContact c;
  c.memory = logdata::EmptyContact();
  const AdiField* by_id[static_cast<int>(Id::kCount)] = {};
  for (const AdiField& field : record.fields) {
    const Id id = IdOf(field.name);
    // An empty value says nothing, except in KESTO's own exact fields, where
    // it is an empty text.
    if (id == Id::kUnknown) {
      if (!field.value.empty()) c.dropped.push_back(field.name);
      continue;
    }
    if (field.value.empty() && !IsExactField(id)) continue;
    const AdiField*& slot = by_id[static_cast<int>(id)];
    if (slot == nullptr) slot = &field;
  }
  auto value = [&](Id id) -> const AdiField* { return by_id[static_cast<int>(id)]; };

  bool replaced = false;
  // KESTO's own exact fields hold what a box of the form would hold: one
  // that a box would refuse is not taken (the standard field is).
  auto box_takes = [](Id id, std::string_view t) {
    const bool controls = std::any_of(t.begin(), t.end(), [](char ch) {
      return static_cast<unsigned char>(ch) < 32 || ch == 127;
    });
    if (controls) return false;
    bool cut = false;
    switch (id) {
      case Id::kAppCall:
        return !t.empty() && ImportedCall(t, cut) == t;
      case Id::kAppDate:
        return AdifDateOf(t).has_value();
      case Id::kAppTime:  // the time box takes 24:00 for the end of a day
        return t.empty() || t == "2400" || AdifTimeOf(t).has_value();
      case Id::kAppFreq: {
        std::string_view whole, fraction;
        return t.empty() || (t.size() <= f::Freq.width && SplitDecimal(t, whole, fraction));
      }
      default:
        return true;
    }
  };
  auto text_of = [&](Id id, Id exact_id, auto import, std::string_view name) -> std::string {
    if (const AdiField* exact = value(exact_id)) {
      std::string t;
      if (UnescapeText(exact->value, t) && box_takes(exact_id, t)) return t;
      c.problems.push_back(std::string(exact->name) + " is not what its box holds; " +
                           std::string(name) + " taken instead");
    }
    const AdiField* plain = value(id);
    if (plain == nullptr) return "";
    bool cut = false;
    std::string t = import(Cp437OfValue(plain->value, replaced), cut);
    if (cut) c.problems.push_back(std::string(name) + " cut to the width of its box");
    return t;
  };
  auto exact_or = [&](Id exact_id, std::string& out) -> bool {
    const AdiField* exact = value(exact_id);
    if (exact == nullptr) return false;
    if (UnescapeText(exact->value, out) && box_takes(exact_id, out)) return true;
    c.problems.push_back(std::string(exact->name) +
                         " is not what its box holds; the standard field taken instead");
    out.clear();
    return false;
  };

  // Call and date are what a contact is; without them there is none.
  const std::string call = text_of(Id::kCall, Id::kAppCall, ImportedCall, "CALL");
  if (call.empty()) {
    c.fault = "a record without a call (CALL)";
    return c;
  }
  std::string date;
  if (!exact_or(Id::kAppDate, date)) {
    const AdiField* qso_date = value(Id::kQsoDate);
    if (qso_date == nullptr) {
      c.fault = "a record without a date (QSO_DATE)";
      // KESTO's own export of a stored date that is none.
      c.skippable = value(Id::kAppDate) != nullptr;
      return c;
    }
    std::optional<std::string> stored = StoredDateOf(qso_date->value);
    if (!stored) {
      const std::string t = logdata::TrimBoth(qso_date->value);
      c.skippable = t.size() == 8 && AllDigits(t) &&
                    (Number(std::string_view(t).substr(0, 4)) < 1980 ||
                     Number(std::string_view(t).substr(0, 4)) > 2079);
      c.fault = "the QSO_DATE \"" + std::string(qso_date->value.substr(0, 20)) +
                "\" is not a date from 1980 to 2079 written YYYYMMDD";
      return c;
    }
    date = *stored;
  }
  logdata::SetText(c.memory, f::Call, call);
  logdata::SetText(c.memory, f::Date, date);

  std::string time;
  if (!exact_or(Id::kAppTime, time)) {
    if (const AdiField* time_on = value(Id::kTimeOn)) {
      if (std::optional<std::string> stored = StoredTimeOf(time_on->value))
        time = *stored;
      else
        c.problems.push_back("TIME_ON is not a time HHMM or HHMMSS; left empty");
    } else {
      c.warnings.push_back("no TIME_ON; the time is left empty");
    }
  }
  logdata::SetText(c.memory, f::Time, time);

  std::string freq;
  if (!exact_or(Id::kAppFreq, freq)) {
    if (const AdiField* mhz = value(Id::kFreq)) {
      if (std::optional<std::string> khz = KhzOfMhz(mhz->value))
        freq = *khz;
      else
        c.problems.push_back("FREQ is not a frequency in MHz the log can hold; left empty");
    }
  }
  // BAND without a frequency: the band's lower edge keeps the contact on its
  // band (the companion marks it, so the export writes the BAND alone).
  if (const AdiField* band = value(Id::kBand); band != nullptr && freq.empty()) {
    const int number = BandNamed(logdata::TrimBoth(band->value));
    if (std::optional<std::string> edge = number ? LowerEdgeKhz(number) : std::nullopt) {
      freq = *edge;
      c.band_only = true;
    } else {
      c.dropped.push_back(band->name);
    }
  } else if (band != nullptr && !freq.empty()) {
    const int number = BandNamed(logdata::TrimBoth(band->value));
    if (number != 0 && number != BandOfStoredFreq(freq))
      c.warnings.push_back("FREQ outside its BAND");
  }
  logdata::SetText(c.memory, f::Freq, freq);

  std::string comment = text_of(Id::kComment, Id::kAppCmnt, ImportedComment, "COMMENT");
  std::int16_t mode = logdata::kNoMode;
  bool mode_known = false;
  if (const AdiField* app_mode = value(Id::kAppMode)) {
    if (std::optional<int> v = SmallNumber(app_mode->value, -32768, 32767)) {
      mode = static_cast<std::int16_t>(*v);
      mode_known = true;
    } else {
      c.problems.push_back("APP_KESTO_MODE is not a mode code; MODE taken instead");
    }
  }
  const AdiField* adif_mode = value(Id::kMode);
  const AdiField* adif_submode = value(Id::kSubmode);
  if (!mode_known && adif_mode != nullptr) {
    const std::string m = logdata::TrimBoth(adif_mode->value);
    const std::string s = adif_submode ? logdata::TrimBoth(adif_submode->value) : "";
    if (std::optional<std::int16_t> code = CodeOfAdifMode(m, s)) {
      mode = *code;
    } else {
      // Kept in the comment, never lost: the submode (ADIF's submodes name
      // themselves), else the mode. A known mode with an unknown submode
      // keeps the mode's code.
      if (std::optional<std::int16_t> coarse = CodeOfAdifMode(m, "")) mode = *coarse;
      bool cp_replaced = false;
      c.mode_in_comment = Cp437OfValue(s.empty() ? m : s, cp_replaced);
      const std::string suffix = "[" + c.mode_in_comment + "]";
      const std::size_t room = f::Cmnt.width - std::min(f::Cmnt.width, suffix.size() + 1);
      if (comment.size() > room) {
        comment = logdata::TrimBoth(comment.substr(0, room));
        c.problems.push_back("COMMENT cut to make room for the mode");
      }
      comment = comment.empty() ? suffix.substr(0, f::Cmnt.width) : comment + " " + suffix;
    }
  } else if (!mode_known && adif_submode != nullptr) {
    c.dropped.push_back(adif_submode->name);
  }
  if (!mode_known && adif_mode == nullptr) c.warnings.push_back("no MODE; stored without one");
  logdata::SetInt(c.memory, f::Mode, mode);
  logdata::SetText(c.memory, f::Cmnt, comment);

  bool ok = true;
  if (const AdiField* rst = value(Id::kRstSent)) {
    logdata::SetInt(c.memory, f::SntRST, RstOf(rst->value, ok));
    if (!ok) c.problems.push_back("RST_SENT is not a number; stored as 0");
  }
  if (const AdiField* rst = value(Id::kRstRcvd)) {
    logdata::SetInt(c.memory, f::RcvRST, RstOf(rst->value, ok));
    if (!ok) c.problems.push_back("RST_RCVD is not a number; stored as 0");
  }

  logdata::SetText(c.memory, f::Name, text_of(Id::kName, Id::kAppName, ImportedName, "NAME"));
  logdata::SetText(c.memory, f::Qth, text_of(Id::kQth, Id::kAppQth, ImportedQth, "QTH"));

  std::string selcal;
  if (exact_or(Id::kAppSelCal, selcal)) logdata::SetText(c.memory, f::SelCal, selcal);

  std::uint8_t bits = 0;
  bool bits_known = false;
  if (const AdiField* app_qsl = value(Id::kAppQsl)) {
    if (std::optional<int> v = SmallNumber(app_qsl->value, 0, 255)) {
      bits = static_cast<std::uint8_t>(*v);
      bits_known = true;
    } else {
      c.problems.push_back("APP_KESTO_QSL is not a byte; QSL_SENT and QSL_RCVD taken instead");
    }
  }
  if (!bits_known) {
    const AdiField* sent = value(Id::kQslSent);
    const AdiField* rcvd = value(Id::kQslRcvd);
    bits = QslBitsOf(sent ? sent->value : "", rcvd ? rcvd->value : "");
  }
  logdata::SetByte(c.memory, f::QSL, bits);

  logdata::SetByte(c.memory, f::DelMark, logdata::kDelMarkNew);
  if (const AdiField* mark = value(Id::kAppDelMark)) {
    // A contact comes in live; 255 would hide it the moment it is added.
    if (std::optional<int> v = SmallNumber(mark->value, 0, 254))
      logdata::SetByte(c.memory, f::DelMark, static_cast<std::uint8_t>(*v));
    else
      c.problems.push_back("APP_KESTO_DELMARK is not a live mark; stored as 0");
  }

  // The station's own call has its place in the control record.
  for (Id id : {Id::kStationCallsign, Id::kOperator}) {
    const AdiField* own = value(id);
    if (own != nullptr && logdata::UpperCase(logdata::TrimBoth(own->value)) !=
                              logdata::UpperCase(logdata::TrimBoth(station_call))) {
      c.dropped.push_back(own->name);
      if (id == Id::kStationCallsign && !station_call.empty())
        c.warnings.push_back("STATION_CALLSIGN other than the log's own call");
    }
  }
  if (replaced) c.problems.push_back("letters code page 437 lacks replaced by their nearest");
  return c;
}

}  // namespace kesto::adif
