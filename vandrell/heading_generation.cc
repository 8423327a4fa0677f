#include "vandrell/heading_generation.h"

#include <array>
#include <memory>
#include <optional>

#include "index/log_index.h"
#include "logdata/heading_table.h"
#include "logdata/numbers.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"
#include "platform/devices/printer.h"
#include "platform/files/record_file.h"
#include "platform/files/text_file.h"
#include "vandrell/beamhead_dat.h"
#include "vandrell/great_circle.h"
#include "vandrell/heading_listing.h"
#include "vandrell/setup_index.h"

namespace kesto::vandrell {
namespace {

// A work file, complete, put in the place of `target`; a failure is fatal.
void PutInPlace(std::string_view work, std::string_view target) {
  platform::FileError error;
  if (!platform::MoveOver(work, target, &error)) error.Fatal();
}

// The chart's destination while it is written.
class ListingOutput {
 public:
  // False when the printer cannot be opened.
  bool Open(ListingTarget target) {
    target_ = target;
    if (target == ListingTarget::kPrinter) {
      printer_ = platform::Printer::Open();
      return printer_ != nullptr;
    }
    if (target == ListingTarget::kDiskFile) {
      platform::DeleteFile(kListingWork);
      file_.emplace(kListingWork);
    }
    return true;
  }
  void Write(std::string_view bytes) {
    if (printer_) printer_->Write(bytes);
    if (file_) file_->Write(bytes);
  }
  // Puts the chart in place; false when the printer did not take it.
  bool Finish() {
    if (printer_) return printer_->Close();
    if (file_) {
      file_->Close();
      file_.reset();
      PutInPlace(kListingWork, kListingFile);
    }
    return true;
  }

 private:
  ListingTarget target_ = ListingTarget::kNone;
  std::unique_ptr<platform::Printer> printer_;
  std::optional<platform::TextWriter> file_;
};

// Writes the unsorted table; returns the number of lines.
int WriteTable(const HeadingRun& run, const BeamheadList& list, HeadingResult& result,
               const std::function<void(std::string_view)>& status,
               std::optional<HeadingListing>& listing) {
  const GeoPosition station = StationPosition(run.location);
  platform::DeleteFile(kTableWork);
  platform::TextWriter table(kTableWork);
  int lines = 0;
  // Points into `list`, which stays unchanged during the loop. Only a change from the entry just
  // before is reported: prefixes A, A, B, A give three status texts, not two.
  const std::string* previous = nullptr;
  for (const BeamheadEntry& entry : list.entries) {
    if (!previous || *previous != entry.prefix) status("Prefix = " + entry.prefix);
    previous = &entry.prefix;
    const HeadingFigures figures = HeadingTo(station, entry.position);
    // The chart takes the entry before its prefixes are expanded, so an entry with a problem still
    // appears there, and one that expands to three table lines appears once.
    if (listing) listing->Add(entry.prefix, entry.location, figures);
    std::string problem;
    for (const std::string& prefix : TablePrefixes(entry.prefix, &problem)) {
      table.Write(logdata::EncodeHeadingLine({prefix, entry.location, figures.forward,
                                              figures.reverse, figures.miles, figures.kilometres}));
      ++lines;
    }
    // A problem does not stop the run, and prefixes returned along with it have already been
    // written and counted.
    if (!problem.empty()) {
      result.problems.push_back("line " + std::to_string(entry.line) + ": " + problem);
    }
  }
  // Must be closed before the sort, which opens the file by name in another process.
  table.Close();
  return lines;
}

// Reads the sorted table back: its lines' prefix fields, or nothing when a
// line is damaged, the count differs or the order is not ascending.
std::optional<std::vector<std::string>> SortedPrefixes(int expected_lines) {
  platform::RecordFile table(kTableWork, logdata::kHeadingLineLength);
  const std::int64_t length = table.LengthBytes();
  // Both factors are widened so that the product cannot overflow an int. With no lines expected,
  // an empty file passes and gives an empty list.
  if (length != static_cast<std::int64_t>(expected_lines) *
                    static_cast<std::int64_t>(logdata::kHeadingLineLength)) {
    return std::nullopt;
  }
  std::vector<std::string> prefixes;
  prefixes.reserve(static_cast<std::size_t>(expected_lines));
  std::array<std::uint8_t, logdata::kHeadingLineLength> line{}, before{};
  for (int n = 1; n <= expected_lines; ++n) {
    table.Read(n, line);
    if (!logdata::DecodeHeadingLine(line)) return std::nullopt;
    // Whole lines are compared as unsigned bytes, so the sort must order by everything after the
    // prefix as well. Equal neighbours pass.
    if (n > 1 && line < before) return std::nullopt;
    // The field is taken at its full width, padding included, so every key made from it has the
    // same length.
    prefixes.emplace_back(reinterpret_cast<const char*>(line.data()), logdata::kHeadingPrefixWidth);
    before = line;
  }
  return prefixes;
}

// Builds the index of the sorted table in its work file; false when a key
// was refused.
bool WriteIndex(const std::vector<std::string>& prefixes, HeadingResult& result,
                const std::function<void(std::string_view)>& status) {
  status("Writing index records");
  platform::DeleteFile(kIndexWork);
  CreateIndex(kIndexWork, false, index::kBeamheadIdxSlot);
  CloseIndex(index::kBeamheadIdxSlot);
  OpenIndex(kIndexWork, false, index::kBeamheadIdxSlot);
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    status("At " + logdata::NumberToText(static_cast<double>(i)));
    // Only the first line of a prefix gets a key; the sort has put equal prefixes next to each
    // other. Prefixes A, A, B give keys for records 1 and 3, and `keys` becomes 2.
    if (i > 0 && prefixes[i] == prefixes[i - 1]) continue;
    if (!AddKey(prefixes[i] + " ", static_cast<std::int32_t>(i + 1), index::kBeamheadIdxSlot)) {
      // The slot is released here because the caller deletes the index work file next.
      CloseIndex(index::kBeamheadIdxSlot);
      return false;
    }
    ++result.keys;
  }
  CloseIndex(index::kBeamheadIdxSlot);
  return true;
}

void DropWorkFiles() {
  platform::DeleteFile(kTableWork);
  platform::DeleteFile(kIndexWork);
}

}  // namespace

HeadingResult GenerateHeadings(const HeadingRun& run,
                               const std::function<void(std::string_view)>& status,
                               const ChildRunner& run_child) {
  HeadingResult result;
  std::optional<BeamheadList> list = ReadBeamheadDat();
  if (!list) {
    result.outcome = HeadingOutcome::kNoData;
    return result;
  }
  result.problems = list->problems;
  result.entries = static_cast<int>(list->entries.size());

  ListingOutput output;
  if (!output.Open(run.listing)) {
    result.outcome = HeadingOutcome::kNoPrinter;
    return result;
  }
  std::optional<HeadingListing> listing;
  if (run.listing != ListingTarget::kNone) {
    listing.emplace(run.user_call, run.location,
                    [&output](std::string_view bytes) { output.Write(bytes); });
  }
  result.lines = WriteTable(run, *list, result, status, listing);
  result.listing_failed = !output.Finish();

  const std::string work = platform::NameForWrite(kTableWork);
  result.sort_status = run_child({run.klaven, work, work});
  if (result.sort_status != 0) {
    result.outcome = HeadingOutcome::kSortFailed;
    DropWorkFiles();
    return result;
  }
  const std::optional<std::vector<std::string>> prefixes = SortedPrefixes(result.lines);
  if (!prefixes) {
    result.outcome = HeadingOutcome::kTableDamaged;
    DropWorkFiles();
    return result;
  }
  if (!WriteIndex(*prefixes, result, status)) {
    result.outcome = HeadingOutcome::kDuplicateKey;
    DropWorkFiles();
    return result;
  }

  // Both are on the disk before either is renamed; the old index goes first,
  // so a kill between the renames leaves a table without an index (which
  // the next run makes again), never an index of another table.
  platform::FileError error;
  if (!platform::SyncFile(kTableWork, &error) || !platform::SyncFile(kIndexWork, &error)) {
    error.Fatal();
  }
  platform::DeleteFile(logdata::kHeadingIndexFile);
  PutInPlace(kTableWork, logdata::kHeadingTableFile);
  PutInPlace(kIndexWork, logdata::kHeadingIndexFile);
  return result;
}

}  // namespace kesto::vandrell
