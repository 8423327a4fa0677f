#ifndef KESTO_VANDRELL_HEADING_GENERATION_H_
#define KESTO_VANDRELL_HEADING_GENERATION_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vandrell/station_location.h"

namespace kesto::vandrell {

// Where the heading chart goes.
enum class ListingTarget { kPrinter, kDiskFile, kNone };

// Work files of a generation: the table before and after its sort, the index
// and the listing are made under these names and put in place only when whole.
inline constexpr std::string_view kTableWork = "BEAMHEAD.WRK";
inline constexpr std::string_view kIndexWork = "BEAMIDX.WRK";
inline constexpr std::string_view kListingFile = "HEADING";
inline constexpr std::string_view kListingWork = "HEADING.WRK";

struct HeadingRun {
  std::string user_call;   // for the chart's title
  LocationTexts location;  // as typed (checked)
  ListingTarget listing = ListingTarget::kNone;
  std::string klaven;  // path of the sort utility
};

enum class HeadingOutcome {
  kBuilt,         // BEAMHEAD and BEAMHEAD.IDX replaced
  kNoData,        // BEAMHEAD.DAT is missing
  kNoPrinter,     // the printer cannot be opened; nothing was done
  kSortFailed,    // KLAVEN failed; the old files are untouched
  kTableDamaged,  // the sorted table is not whole or not sorted; untouched
  kDuplicateKey,  // an index key was refused; untouched
};

struct HeadingResult {
  HeadingOutcome outcome = HeadingOutcome::kBuilt;
  int entries = 0;                    // of BEAMHEAD.DAT, read and computed
  int lines = 0;                      // of the table
  int keys = 0;                       // of the index
  int sort_status = 0;                // KLAVEN's exit status
  bool listing_failed = false;        // the printer did not take it all
  std::vector<std::string> problems;  // entries and ranges skipped
};

// Runs a child program and returns its exit status (platform::RunChild).
using ChildRunner = std::function<int(const std::vector<std::string>&)>;

// Computes the heading table from BEAMHEAD.DAT for the station at
// `run.location`, sorts it with "KLAVEN beamhead beamhead" (the work file
// named twice, so it is sorted in place), builds the index and writes the
// chart. `status` receives the progress texts ("Prefix = 3A", "Writing index
// records", "At  12"). BEAMHEAD and BEAMHEAD.IDX are replaced only when both
// are whole: the old index is removed first, then the new table and the new
// index are renamed into place, so an interruption leaves the old pair, or a
// table without index, which KESTO refuses to open, never a mismatched pair.
HeadingResult GenerateHeadings(const HeadingRun& run,
                               const std::function<void(std::string_view)>& status,
                               const ChildRunner& run_child);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_HEADING_GENERATION_H_
