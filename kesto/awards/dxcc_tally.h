#ifndef KESTO_AWARDS_DXCC_TALLY_H_
#define KESTO_AWARDS_DXCC_TALLY_H_

// The DXCC count of one opening of the DXCC window: each contact placed in a
// country by the name in its Qth or by its call's prefix, the band grid, the
// rows of the list and the prefixes of a country.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/awards/award_grid.h"
#include "kesto/awards/dxcc_file.h"
#include "kesto/awards/dxcc_search.h"
#include "kesto/awards/log_scan.h"
#include "logdata/log_record.h"

namespace kesto::awards {

// Where a contact belongs.
struct DxccPlacement {
  int country = 0;        // 0: not placed
  bool by_name = false;   // its Qth names the country
  PrefixKey candidate{};  // the prefix that placed it (by prefix)
  // The countries to choose from when that prefix is shared (at most the
  // first kMaxDupChoices); empty otherwise.
  std::vector<int> choices;
  std::string_view reason;  // kDateCheckFailure or kUnknownPrefix (not placed)
  std::string_view call;    // the call as last searched (after "/" in a second round)
};

// One row of the list: its text and the country it shows (0 for the rows of
// unplaced calls and the totals row).
struct DxccRow {
  std::string text;
  int country = 0;
};

// The companion field (logdata/log_companion.h) that names a contact's
// country: ADIF's COUNTRY.
inline constexpr std::string_view kCompanionCountryField = "COUNTRY";

// The code page 437 arrows of the totals row.
inline constexpr char kArrowRight = '\x10';
inline constexpr char kArrowLeft = '\x11';

class DxccTally {
 public:
  // REQUIRES: `file` outlives the tally.
  explicit DxccTally(const DxccFile& file);

  // Places a contact; it is not counted yet. `entity` is the country the
  // contact's companion fields name (ADIF COUNTRY: an earlier choice, or an
  // imported field), used when its Qth names none.
  DxccPlacement Place(const ScannedContact& contact, std::string_view entity = {}) const;
  // Counts a contact for `country` (1 to 399) on its band.
  void Count(int country, const ScannedContact& contact);
  // Records a contact that could not be placed: a row "~~" + reason + the
  // 13-character call, unless the call begins with A, K, N or W (US calls
  // are not in the list).
  void AddUnplaced(const DxccPlacement& placement);

  // The rows of the list: the unplaced calls in log order, one row per
  // country of the file in file order, the totals row.
  std::vector<DxccRow> Rows() const;

  // The prefixes of a country for its message box: entries joined by ",",
  // lines of about 50 characters, qualifiers in parentheses.
  std::vector<std::string> PrefixLines(int country) const;

  const AwardGrid& grid() const { return grid_; }
  const DxccFile& file() const { return file_; }

  // The stored image of a contact with only its Qth (bytes 42-82) replaced by
  // a chosen country's 30-character name, a NUL and spaces.
  static logdata::LogRecord WithCountryQth(const logdata::LogRecord& stored,
                                           std::string_view country_name);

 private:
  const DxccFile& file_;
  DxccSearch search_;
  AwardGrid grid_;
  std::vector<std::string> unplaced_rows_;
};

// The contact date "mmddyy" as the "yymmdd" the qualifiers compare with.
std::string YymmddOf(std::string_view mmddyy);

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_DXCC_TALLY_H_
