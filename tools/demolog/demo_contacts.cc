/*
 * Makes up a log of contacts that is fully determined by the options and the list of call signs. A
 * shuffled part of the calls becomes the stations, whose name, town and SELCAL follow from a hash
 * of the call. For each contact the generator then draws a station, a band, a mode that fits the
 * band, a time, a frequency, reports and flags, and hands the filled record to the sink. One
 * random generator serves all of these draws, so adding, removing or moving a draw changes
 * everything after it for the same seed.
 */
#include "tools/demolog/demo_contacts.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <vector>

#include "logdata/date_helpers.h"
#include "logdata/mode_codes.h"
#include "logdata/text_helpers.h"

namespace kesto::demolog {
namespace {

using logdata::LogRecord;
using logdata::SetByte;
using logdata::SetInt;
using logdata::SetText;
namespace field = logdata::field;

// splitmix64: small, fast and the same sequence on every platform, so a seed
// always gives the same log.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  // The state advances by a fixed odd step and the shifts and multiplications mix a copy of it.
  // Unsigned arithmetic wraps by definition, so overflow is intended and a seed of 0 works.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Real() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // For n of at least 1 the result is 0 to n - 1, because Real() stays below 1.
  std::size_t Below(std::size_t n) {
    return static_cast<std::size_t>(Real() * static_cast<double>(n));
  }
  bool Chance(double p) { return Real() < p; }

 private:
  std::uint64_t state_;
};

// Used instead of std::hash, whose values differ between libraries and would change the stations.
// Reading the bytes as unsigned char keeps the result independent of the sign of char.
std::uint64_t HashOf(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

template <typename T>
const T& Pick(const std::vector<T>& items, std::uint64_t hash) {
  // The list must not be empty, since the remainder by zero is undefined. Changing a list's length
  // gives many calls another entry.
  return items[hash % items.size()];
}

// --- Where a call sign's station is -------------------------------------

struct Region {
  std::vector<std::string_view> prefixes;
  std::vector<std::string_view> places;
};

// Order matters little here: PlaceOf prefers the longest matching prefix, so "GM" wins over "G"
// wherever the two stand.
const std::vector<Region>& Regions() {
  static const std::vector<Region> regions = {
      {{"VE", "VA", "VO", "VY"},
       {"TORONTO, ON", "OTTAWA, ON", "MONTREAL, QC", "VANCOUVER, BC", "CALGARY, AB", "HALIFAX, NS",
        "ST. JOHN'S, NL", "WINNIPEG, MB"}},
      {{"GM", "MM"}, {"EDINBURGH, SCOTLAND", "GLASGOW, SCOTLAND", "ABERDEEN, SCOTLAND"}},
      {{"G", "M", "2E"},
       {"LONDON, ENGLAND", "BRISTOL, ENGLAND", "YORK, ENGLAND", "NORWICH, ENGLAND",
        "MANCHESTER, ENGLAND", "CAMBRIDGE, ENGLAND"}},
      {{"DL", "DK", "DJ", "DF", "DO", "DB", "DC", "DD", "DG", "DH", "DM"},
       {"MUNICH, GERMANY", "HAMBURG, GERMANY", "BERLIN, GERMANY", "COLOGNE, GERMANY",
        "STUTTGART, GERMANY", "DRESDEN, GERMANY"}},
      {{"F"}, {"PARIS, FRANCE", "LYON, FRANCE", "TOULOUSE, FRANCE", "BORDEAUX, FRANCE"}},
      {{"I"}, {"ROME, ITALY", "MILAN, ITALY", "TURIN, ITALY", "NAPLES, ITALY"}},
      {{"EA"}, {"MADRID, SPAIN", "BARCELONA, SPAIN", "VALENCIA, SPAIN", "LAS PALMAS, CANARY IS."}},
      {{"JA", "JE", "JF", "JG", "JH", "JI", "JJ", "JK", "JL", "JM", "JN",
        "JO", "JP", "JQ", "JR", "JS", "7J", "7K", "7L", "7M", "7N"},
       {"TOKYO, JAPAN", "OSAKA, JAPAN", "NAGOYA, JAPAN", "SAPPORO, JAPAN", "FUKUOKA, JAPAN"}},
      {{"VK"}, {"SYDNEY, NSW", "MELBOURNE, VIC", "PERTH, WA", "BRISBANE, QLD", "ADELAIDE, SA"}},
      {{"ZL"}, {"AUCKLAND, NEW ZEALAND", "WELLINGTON, NEW ZEALAND", "CHRISTCHURCH, NEW ZEALAND"}},
      {{"PY", "PP", "PQ", "PR", "PS", "PT", "PU"},
       {"SAO PAULO, BRAZIL", "RIO DE JANEIRO, BRAZIL", "CURITIBA, BRAZIL"}},
      {{"LU", "LW", "AY"}, {"BUENOS AIRES, ARGENTINA", "CORDOBA, ARGENTINA"}},
      {{"OH"}, {"HELSINKI, FINLAND", "TAMPERE, FINLAND"}},
      {{"SM", "SA", "SK"}, {"STOCKHOLM, SWEDEN", "GOTHENBURG, SWEDEN"}},
      {{"LA", "LB"}, {"OSLO, NORWAY", "BERGEN, NORWAY"}},
      {{"OZ"}, {"COPENHAGEN, DENMARK", "AARHUS, DENMARK"}},
      {{"PA", "PD", "PE"}, {"AMSTERDAM, NETHERLANDS", "UTRECHT, NETHERLANDS"}},
      {{"ON"}, {"BRUSSELS, BELGIUM", "ANTWERP, BELGIUM"}},
      {{"HB"}, {"ZURICH, SWITZERLAND", "BERN, SWITZERLAND"}},
      {{"OE"}, {"VIENNA, AUSTRIA", "GRAZ, AUSTRIA"}},
      {{"SP", "SQ", "SO"}, {"WARSAW, POLAND", "KRAKOW, POLAND"}},
      {{"OK", "OL"}, {"PRAGUE, CZECH REP.", "BRNO, CZECH REP."}},
      {{"UA", "RA", "RU", "RV", "RW", "RX", "RZ", "R"}, {"MOSCOW, RUSSIA", "NOVOSIBIRSK, RUSSIA"}},
      {{"ZS"}, {"CAPE TOWN, SOUTH AFRICA", "JOHANNESBURG, SOUTH AFRICA"}},
      {{"K", "N", "W", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "AI", "AJ", "AK", "AL"},
       {"NEWINGTON, CT", "BOSTON, MA",      "NEW YORK, NY",    "PHILADELPHIA, PA", "ATLANTA, GA",
        "MIAMI, FL",     "CHICAGO, IL",     "DETROIT, MI",     "DALLAS, TX",       "HOUSTON, TX",
        "DENVER, CO",    "PHOENIX, AZ",     "SEATTLE, WA",     "PORTLAND, OR",     "SAN DIEGO, CA",
        "SAN JOSE, CA",  "ST. LOUIS, MO",   "MINNEAPOLIS, MN", "NASHVILLE, TN",    "ANCHORAGE, AK",
        "HONOLULU, HI",  "ALBUQUERQUE, NM", "BOISE, ID",       "OMAHA, NE"}},
  };
  return regions;
}

const std::vector<std::string_view>& ElsewherePlaces() {
  static const std::vector<std::string_view> places = {
      "TEL AVIV, ISRAEL", "ZAGREB, CROATIA",     "LJUBLJANA, SLOVENIA", "BELGRADE, SERBIA",
      "SOFIA, BULGARIA",  "ATHENS, GREECE",      "ISTANBUL, TURKEY",    "CAIRO, EGYPT",
      "NAIROBI, KENYA",   "MANILA, PHILIPPINES", "SINGAPORE",           "HONG KONG",
      "SANTIAGO, CHILE",  "LIMA, PERU",          "MEXICO CITY, MEXICO", "SAN JUAN, PR"};
  return places;
}

// Scans all regions and keeps the longest prefix that matches. GM3YTS fits both "G" and "GM" and
// lands in Scotland. LZ2HM fits none and gets a place from the general list. The hash merely
// chooses among the places, so a call keeps its town.
std::string_view PlaceOf(const std::string& call, std::uint64_t hash) {
  std::string_view best_place;
  std::size_t best_length = 0;
  for (const Region& region : Regions()) {
    for (std::string_view prefix : region.prefixes) {
      if (prefix.size() > best_length && call.starts_with(prefix)) {
        best_length = prefix.size();
        best_place = Pick(region.places, hash);
      }
    }
  }
  return best_length > 0 ? best_place : Pick(ElsewherePlaces(), hash);
}

const std::vector<std::string_view>& Names() {
  static const std::vector<std::string_view> names = {
      "HIRAM",   "JOHN",     "BOB",    "BILL",     "JIM",    "DAVE",  "MIKE",   "TOM",   "DICK",
      "GEORGE",  "ED",       "FRANK",  "CHUCK",    "RON",    "LARRY", "GARY",   "STEVE", "PAUL",
      "MARY",    "SUE",      "ANN",    "PAT",      "CAROL",  "JOE",   "AL",     "HANS",  "KLAUS",
      "JUERGEN", "WOLFGANG", "PIERRE", "JEAN-LUC", "GIANNI", "MARCO", "PACO",   "JOSE",  "TAKESHI",
      "HIRO",    "YOSHI",    "IAN",    "NIGEL",    "COLIN",  "BRUCE", "SHEILA", "OLLI",  "LARS",
      "SVEN",    "NILS",     "JAN",    "PIET",     "VLAD",   "IGOR",  "SASHA",  "ZBIG",  "MARTTI",
      "KEES",    "ERIK",     "ANDRE",  "LUIS",     "CARLOS", "MIGUEL"};
  return names;
}

const std::vector<std::string_view>& Comments() {
  static const std::vector<std::string_view> comments = {"Rig: TS-850S, 100 W to a dipole",
                                                         "QRM from a contest",
                                                         "First QSO with this station",
                                                         "Very weak, QSB",
                                                         "Met him on the net",
                                                         "QSL via bureau",
                                                         "QSL direct with SASE",
                                                         "Worked during the field day",
                                                         "Nice long chat",
                                                         "Running QRP, 5 W",
                                                         "Antenna is a 3 el. Yagi",
                                                         "Band opened for 20 minutes",
                                                         "Mobile on the highway",
                                                         "Pile-up, worked on the third call",
                                                         "Ragchew about the weather"};
  return comments;
}

// --- Bands and modes ------------------------------------------------------

struct Band {
  double from_khz;
  double to_khz;
  int weight;
};

// The nine HF bands, weighted by how busy they are.
constexpr std::array<Band, 9> kBands = {{{1800, 2000, 3},
                                         {3500, 4000, 12},
                                         {7000, 7300, 18},
                                         {10100, 10150, 4},
                                         {14000, 14350, 30},
                                         {18068, 18168, 5},
                                         {21000, 21450, 14},
                                         {24890, 24990, 4},
                                         {28000, 29700, 10}}};
// These two are indexes into kBands and must follow when its rows are moved or added. The band
// weights add up to 100, so each can be read as a percentage.
constexpr int kBand30m = 3;
constexpr int kBand10m = 8;

enum class Kind { kCw, kDigital, kPhone, kImage };

struct Mode {
  std::string_view text;  // as typed; its code comes from the mode table
  Kind kind;
  int weight;
};

// Allowed() and FrequencyFor() compare the texts "FM", "LSB" and "USB" literally, so renaming one
// of them here switches off its special treatment.
constexpr std::array<Mode, 17> kModes = {{{"CW", Kind::kCw, 30},
                                          {"MCW", Kind::kCw, 1},
                                          {"SSB", Kind::kPhone, 20},
                                          {"USB", Kind::kPhone, 8},
                                          {"LSB", Kind::kPhone, 6},
                                          {"AM", Kind::kPhone, 1},
                                          {"FM", Kind::kPhone, 1},
                                          {"BAUDOT", Kind::kDigital, 6},
                                          {"ASCII", Kind::kDigital, 1},
                                          {"AMTOR", Kind::kDigital, 3},
                                          {"ARQ", Kind::kDigital, 1},
                                          {"FEC", Kind::kDigital, 1},
                                          {"PACTOR", Kind::kDigital, 5},
                                          {"GTOR", Kind::kDigital, 2},
                                          {"HF PKT", Kind::kDigital, 2},
                                          {"SIAM", Kind::kDigital, 1},
                                          {"SSTV", Kind::kImage, 2}}};

template <typename T, std::size_t N>
std::size_t PickWeighted(const std::array<T, N>& items, Rng& rng) {
  const int total = std::accumulate(items.begin(), items.end(), 0,
                                    [](int sum, const T& item) { return sum + item.weight; });
  // The ticket is 0 to total - 1, and each item uses up its weight until the ticket goes negative.
  // For the bands a ticket of 20 becomes 17, 5 and then -13, which picks index 2, the 7000 kHz
  // band. The weights must add up to more than zero.
  int ticket = static_cast<int>(rng.Below(static_cast<std::size_t>(total)));
  for (std::size_t i = 0; i < N; ++i) {
    ticket -= items[i].weight;
    if (ticket < 0) return i;
  }
  return N - 1;
}

// Keeps phone and image off 30 m, FM on 10 m, LSB below 10 MHz and USB above it. CW passes on
// every band, which is what lets the redraw loop in GenerateContacts end.
bool Allowed(std::size_t band, const Mode& mode) {
  if (mode.text == "FM") return band == kBand10m;
  if (mode.kind == Kind::kPhone || mode.kind == Kind::kImage) {
    if (band == kBand30m) return false;
    if (mode.text == "LSB") return kBands[band].to_khz < 10000;
    if (mode.text == "USB") return kBands[band].from_khz > 10000;
  }
  return true;
}

// A frequency in the part of the band where the mode is heard, in 10 Hz
// steps.
std::int64_t FrequencyFor(std::size_t band, const Mode& mode, Rng& rng) {
  const Band& b = kBands[band];
  const double width = b.to_khz - b.from_khz;
  double low = 0, high = 1;  // share of the band
  switch (mode.kind) {
    case Kind::kCw:
      low = 0.0, high = 0.25;
      break;
    case Kind::kDigital:
      low = 0.2, high = 0.35;
      break;
    case Kind::kPhone:
      low = 0.45, high = 1.0;
      break;
    case Kind::kImage:
      low = 0.5, high = 0.6;
      break;
  }
  // FM has the phone kind, so this must come after the switch to override its range. On 10 m it
  // gives 28000 + 1700 * 0.94 = 29598 kHz and up.
  if (mode.text == "FM") low = 0.94, high = 1.0;
  const double khz = b.from_khz + width * (low + (high - low) * rng.Real());
  // Phone operators give round numbers, the others read the dial to 10 Hz.
  const auto steps = static_cast<std::int64_t>(khz * 100);
  // The integer division drops the part below 1 kHz: 1415783 steps become 1415700, or 14157.00
  // kHz. Band edges are whole kHz, so rounding down cannot leave the band.
  return mode.kind == Kind::kCw || mode.kind == Kind::kDigital ? steps : steps / 100 * 100;
}

// Repeated entries act as weights: 59 comes up three times in seven, 599 three times in eight.
// Image modes share the phone table.
int Report(const Mode& mode, Rng& rng) {
  static constexpr std::array<int, 7> kPhone = {59, 59, 59, 57, 58, 55, 44};
  static constexpr std::array<int, 8> kCw = {599, 599, 599, 579, 589, 569, 559, 449};
  // A digital contact gets 0 in place of a report in about 30% of the draws. Other kinds skip this
  // draw, so the number of draws depends on the mode.
  if (mode.kind == Kind::kDigital && rng.Chance(0.3)) return 0;
  if (mode.kind == Kind::kCw || mode.kind == Kind::kDigital) return kCw[rng.Below(kCw.size())];
  return kPhone[rng.Below(kPhone.size())];
}

// --- The stations worked ---------------------------------------------------

struct Station {
  std::string call;
  std::string name;
  std::string qth;
  std::string selcal;
};

// Uses no random generator, so a call gives the same station under any seed. The place uses the
// hash shifted by 16 bits so that it does not simply go along with the name.
Station StationOf(const std::string& call) {
  const std::uint64_t hash = HashOf(call);
  Station s{call, logdata::NAMECAS2(Pick(Names(), hash)),
            logdata::NAMECAS2(PlaceOf(call, hash >> 16)), ""};
  // An AMTOR SELCAL: four letters from the call's letters, as the stations did.
  for (char c : call) {
    // Digits and slashes are passed over: VE3EJ gives VEEJ, while W1AW gives just WAW and needs
    // the filling below.
    if (c >= 'A' && c <= 'Z' && s.selcal.size() < 4) s.selcal += c;
  }
  // The shift grows with the length reached, so each added letter comes from another part of the
  // hash. For WAW it is 24 bits.
  while (s.selcal.size() < 4)
    s.selcal += static_cast<char>('A' + (hash >> (8 * s.selcal.size())) % 26);
  return s;
}

// Some stations are worked again and again, most once or twice.
std::vector<Station> StationsWorked(std::int32_t contacts, std::span<const std::string> calls,
                                    Rng& rng) {
  // 300 contacts ask for 120 stations, but no more than there are calls. clamp needs an upper
  // bound of at least 1, so `calls` must not be empty; GenerateContacts checks that first.
  const std::size_t wanted =
      std::clamp<std::size_t>(static_cast<std::size_t>(contacts) / 3 + 20, 1, calls.size());
  std::vector<std::size_t> order(calls.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<Station> stations;
  stations.reserve(wanted);
  for (std::size_t i = 0; i < wanted; ++i) {
    // A shuffle that stops after `wanted` steps. Slot i is swapped with a random slot from i
    // onward, so no list position is used twice.
    std::swap(order[i], order[i + rng.Below(order.size() - i)]);
    stations.push_back(StationOf(calls[order[i]]));
  }
  return stations;
}

// Keeps the last two decimal digits and pads with a zero: 7 gives "07", 1994 gives "94". The value
// must not be negative.
void AppendTwoDigits(std::string& text, int value) {
  text += static_cast<char>('0' + value / 10 % 10);
  text += static_cast<char>('0' + value % 10);
}

// kHz with two decimals, "14070.50", from a count of 10 Hz steps.
std::string FreqText(std::int64_t hundredths) {
  std::string text = std::to_string(hundredths / 100) + '.';
  AppendTwoDigits(text, static_cast<int>(hundredths % 100));
  return text;
}

}  // namespace

// Calls the sink once per contact, in order of time. With no contacts asked for or no calls to
// use, the sink is not called at all.
void GenerateContacts(const DemoContactOptions& options, std::span<const std::string> call_signs,
                      const ContactSink& sink) {
  if (options.contacts <= 0 || call_signs.empty()) return;
  Rng rng(options.seed);
  const std::vector<Station> stations = StationsWorked(options.contacts, call_signs, rng);
  const std::int64_t first_day = logdata::DayNumber(1, 1, options.first_year);
  std::array<std::int16_t, kModes.size()> codes;
  // The codes are looked up once and kept under the same index as kModes, which saves a table
  // search for each contact.
  for (std::size_t m = 0; m < kModes.size(); ++m) codes[m] = logdata::ModeCode(kModes[m].text);
  std::int64_t day_done = -1;  // the day whose date text is in `date_text`
  std::string date_text;
  // Both end days count, hence the + 1; a single year of 365 days gives 525600 minutes. last_year
  // must not lie before first_year, or the span is no longer positive.
  const std::int64_t minutes =
      (logdata::DayNumber(12, 31, options.last_year) - first_day + 1) * std::int64_t{1440};

  for (std::int32_t i = 0; i < options.contacts; ++i) {
    // The product of two draws leans towards 0, so stations at the front of the list come up far
    // more often: about half of the contacts go to the first fifth. As the list is shuffled, the
    // favourites depend on the seed.
    const Station& station = stations[static_cast<std::size_t>(
        static_cast<double>(stations.size()) * rng.Real() * rng.Real())];
    // The band is drawn first and kept while an unsuitable mode is drawn again. The shares of the
    // bands therefore follow their weights, while those of the modes shift with the rules.
    std::size_t band = PickWeighted(kBands, rng);
    std::size_t mode_index = PickWeighted(kModes, rng);
    while (!Allowed(band, kModes[mode_index])) mode_index = PickWeighted(kModes, rng);
    const Mode& mode = kModes[mode_index];
    const std::int16_t code = codes[mode_index];

    // Contacts in order: contact i falls in the i-th slice of the span.
    const std::int64_t minute = static_cast<std::int64_t>(
        (static_cast<double>(i) + rng.Real()) * static_cast<double>(minutes) / options.contacts);
    // Minutes do not run backwards from one contact to the next, so remembering the last day is
    // enough to build each date text once. The start value -1 matches no day and forces the first
    // one.
    if (minute / 1440 != day_done) {
      day_done = minute / 1440;
      const logdata::MonthDayYear date =
          logdata::DATER2A(static_cast<std::int32_t>(first_day + day_done));
      date_text.clear();
      // The text is month, day and two-digit year without separators: 7 March 1994 is "030794".
      AppendTwoDigits(date_text, date.month);
      AppendTwoDigits(date_text, date.day);
      AppendTwoDigits(date_text, date.year);
    }
    std::string time_text;
    // Minute 1000 of a day is 16 hours and 40 minutes, written "1640".
    AppendTwoDigits(time_text, static_cast<int>(minute % 1440 / 60));
    AppendTwoDigits(time_text, static_cast<int>(minute % 60));

    LogRecord r = logdata::EmptyContact();
    SetText(r, field::Call, station.call);
    // The SELCAL was prepared for every station but is stored just for these two modes.
    if (code == logdata::kModeArq || code == logdata::kModeAmtor) {
      SetText(r, field::SelCal, station.selcal);
    }
    SetText(r, field::Freq, FreqText(FrequencyFor(band, mode, rng)));
    // Sent and received reports are separate draws and may differ.
    SetInt(r, field::SntRST, static_cast<std::int16_t>(Report(mode, rng)));
    SetInt(r, field::RcvRST, static_cast<std::int16_t>(Report(mode, rng)));
    SetText(r, field::Name, station.name);
    SetText(r, field::Qth, station.qth);
    if (rng.Chance(0.2)) SetText(r, field::Cmnt, Comments()[rng.Below(Comments().size())]);
    SetInt(r, field::Mode, code);
    SetText(r, field::Time, time_text);
    SetText(r, field::Date, date_text);

    std::uint8_t qsl = 0;
    if (rng.Chance(0.2)) qsl |= logdata::kQslHeWants;
    if (rng.Chance(0.15)) qsl |= logdata::kQslYouWant;
    // Kept in a variable because it also steers the next draw: a card arrives in 60% of the cases
    // where one was sent and in 10% of the others, about a third overall.
    const bool sent = rng.Chance(0.45);
    if (sent) qsl |= logdata::kQslSent;
    if (rng.Chance(sent ? 0.6 : 0.1)) qsl |= logdata::kQslReceived;
    SetByte(r, field::QSL, qsl);
    // One draw decides among all three marks: below 0.03 is deleted, from there to 0.04 undeleted,
    // and the remaining 96% are new.
    const double mark = rng.Real();
    SetByte(r, field::DelMark,
            mark < 0.03   ? logdata::kDelMarkDeleted
            : mark < 0.04 ? logdata::kDelMarkUndeleted
                          : logdata::kDelMarkNew);
    // The number passed along starts at 2 for the first contact and ends at contacts + 1.
    sink(i + 2, r);
  }
}

}  // namespace kesto::demolog
