/*
 * Ranks a spotted station by comparing it with what the log already holds. Step reads the log in
 * slices and passes each record that is not deleted through CountStored to AddContact, which fills
 * band masks per country and mode class and a history per call. Judge reads only those tables, so
 * its answer is as fresh as the last Step or Refresh. Appended records add to the tables, while a
 * rewritten or shortened log empties them first.
 */
#include "kesto/cluster/worked_tables.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "kesto/cluster/sub_band.h"
#include "logbook/band_table.h"
#include "logdata/mapped_log.h"
#include "logdata/mode_codes.h"
#include "logdata/numbers.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"
#include "platform/files/file_names.h"

namespace kesto::cluster {
namespace {

using awards::ModeClass;

// Fewer appended records than this are read one by one instead of mapped.
constexpr std::int32_t kFewRecords = 256;

// Slot 0 holds the bands worked in whatever mode, so a class outside these three is judged against
// all of a country's counted contacts.
int ClassSlot(ModeClass mode_class) {
  switch (mode_class) {
    case ModeClass::kVoice:
    case ModeClass::kCw:
    case ModeClass::kDigital:
      return static_cast<int>(mode_class);
    default:
      return 0;
  }
}

ModeClass ClassOfMode(std::int16_t mode) {
  switch (logdata::ModeKindOf(mode)) {
    case logdata::ModeKind::kVoice:
      return ModeClass::kVoice;
    case logdata::ModeKind::kCw:
      return ModeClass::kCw;
    case logdata::ModeKind::kDigital:
      return ModeClass::kDigital;
    default:
      return ModeClass::kAll;
  }
}

}  // namespace

std::string_view MarkText(Mark mark) {
  switch (mark) {
    case Mark::kNew:
      return "NEW";
    case Mark::kBand:
      return "BAND";
    case Mark::kCall:
      return "CALL";
    case Mark::kWorked:
      break;
  }
  return "";
}

// Puts the year first: "121595" and "12-15-95" both give "951215". Without exactly six digits the
// date is empty.
std::string ContactYymmdd(std::string_view mmddyy) {
  std::string digits;
  for (char c : mmddyy) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.size() != 6) return "";
  return digits.substr(4, 2) + digits.substr(0, 4);
}

WorkedTables::WorkedTables(std::optional<awards::DxccFile> dxcc) : dxcc_(std::move(dxcc)) {
  if (dxcc_) search_ = std::make_unique<awards::DxccSearch>(*dxcc_);
  Clear();
}

void WorkedTables::Clear() {
  mapped_.reset();
  worked_.assign(awards::kNameTableSlots + 1, {});
  calls_.clear();
  // Record 1 is the control record, so it counts as read and contacts start at record 2.
  records_read_ = 1;
}

int WorkedTables::CountryOf(std::string_view call, std::string_view yymmdd) const {
  if (!search_) return 0;
  return search_->Find(call, yymmdd).country;
}

std::string WorkedTables::CountryName(int country) const {
  if (!dxcc_ || country < 1 || country > dxcc_->country_count()) return "";
  return logdata::NAMECAS2(std::string(dxcc_->TrimmedName(country)));
}

void WorkedTables::AddContact(std::string_view call, std::string_view qth, std::string_view mmddyy,
                              double khz, std::int16_t mode) {
  if (call.empty()) return;
  const std::string yymmdd = ContactYymmdd(mmddyy);
  auto found = calls_.find(call);
  if (found == calls_.end()) found = calls_.emplace(std::string(call), CallHistory{}).first;
  CallHistory& history = found->second;
  ++history.count;
  // Keeps the latest day whatever the order of the log; a contact without a usable date is still
  // counted.
  if (auto day = awards::ContactDate(yymmdd)) history.last = std::max(history.last, *day);
  if (!dxcc_) return;
  // The country named in the contact wins; the call is searched only when that name gives 0.
  int country = dxcc_->CountryByName(qth);
  if (country == 0) country = search_->Find(call, yymmdd).country;
  if (country < 1 || country >= static_cast<int>(worked_.size())) return;
  const auto bit = static_cast<std::uint16_t>(1u << logbook::BandIndex(khz));
  worked_[country][0] |= bit;
  const int slot = ClassSlot(ClassOfMode(mode));
  if (slot != 0) worked_[country][slot] |= bit;
}

void WorkedTables::CountStored(const logdata::LogRecord& r) {
  namespace f = logdata::field;
  if (logdata::IsDeleted(r)) return;
  auto text = [&r](logdata::TextField field) {
    return logdata::TrimRight(logdata::StoredText(r, field));
  };
  const double khz = logdata::NumericValue(logdata::NormaliseFreq(text(f::Freq)));
  AddContact(text(f::Call), text(f::Qth), text(f::Date), khz, logdata::GetInt(r, f::Mode));
}

void WorkedTables::ReadRecords(std::string_view file_name, std::int32_t from, std::int32_t to) {
  // The records are taken as read even when the file cannot be read or is
  // shorter than the count said: the next change of the log reads again.
  records_read_ = std::max(records_read_, to);
  if (to - from < kFewRecords) {
    // A few appended contacts: read in place, no mapping of the whole log.
    auto path = platform::FindFile(file_name);
    const int fd = path ? open(path->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) return;
    logdata::LogRecord r;
    for (std::int32_t n = from; n <= to; ++n) {
      const off_t at = static_cast<off_t>(n - 1) * logdata::kRecordLength;
      if (pread(fd, r.data(), r.size(), at) != static_cast<ssize_t>(r.size())) break;
      CountStored(r);
    }
    close(fd);
    return;
  }
  // A build: one mapping serves all its slices.
  if (!mapped_ || mapped_->count() < to) {
    mapped_ = std::make_unique<logdata::MappedLog>();
    std::string error;
    if (!mapped_->Open(file_name, &error)) {
      mapped_.reset();
      return;
    }
  }
  to = std::min(to, mapped_->count());
  for (std::int32_t n = from; n <= to; ++n) CountStored(mapped_->At(n));
}

// Reads at most budget records and returns true once caught up. With 5 records and a budget of 2,
// the first call reads 2 and 3 and returns false, the second reads 4 and 5 and returns true. The
// flag changed is set but not cleared here, so the caller resets it.
bool WorkedTables::Step(const logdata::LogFile& log, std::int32_t budget, bool& changed,
                        std::string_view file_name) {
  const std::int32_t count = log.is_open() ? log.RecordCount() : 0;
  // A mask bit cannot be taken back for one edited contact, so a rewrite means counting everything
  // again. A closed log counts as 0 records, below the starting 1, which also empties the tables.
  if (!built_ || log.rewrites() != rewrites_ || count < records_read_) {
    Clear();
    built_ = true;
    rewrites_ = log.rewrites();
    changed = true;
  }
  if (records_read_ >= count) {
    mapped_.reset();
    return true;
  }
  // Summed in 64 bits because Refresh passes INT32_MAX, which would overflow when added to
  // records_read_.
  const std::int32_t to = static_cast<std::int32_t>(
      std::min<std::int64_t>(count, static_cast<std::int64_t>(records_read_) + budget));
  ReadRecords(file_name, records_read_ + 1, to);
  changed = true;
  if (records_read_ < count) return false;
  mapped_.reset();
  return true;
}

bool WorkedTables::Refresh(const logdata::LogFile& log, std::string_view file_name) {
  bool changed = false;
  // ReadRecords advances records_read_ even when the file cannot be opened, so this loop still
  // ends.
  while (!Step(log, INT32_MAX, changed, file_name)) {
  }
  return changed;
}

// With Japan worked in CW on 20 m only, a CW spot on 15 m finds a mask without its bit and gets
// kBand; one on 20 m falls through to the call's history. Country 0 skips the masks.
Judgement WorkedTables::Judge(std::string_view call, double khz, std::string_view yymmdd) const {
  Judgement judgement;
  judgement.band = logbook::BandIndex(khz);
  judgement.mode_class = SubBandClass(khz);
  if (search_) {
    const awards::DxccMatch match = search_->Find(call, yymmdd);
    judgement.country = match.country;
    if (match.country > 0) {
      judgement.prefix.assign(match.candidate.begin(), match.candidate.end());
      // If the candidate is all blanks, npos + 1 wraps to 0 and the whole prefix is erased.
      judgement.prefix.erase(judgement.prefix.find_last_not_of(' ') + 1);
    }
  }
  auto found = calls_.find(call);
  if (found != calls_.end()) judgement.history = found->second;
  if (judgement.country > 0) {
    const std::uint16_t mask = worked_[judgement.country][ClassSlot(judgement.mode_class)];
    if (mask == 0) {
      judgement.mark = Mark::kNew;
      return judgement;
    }
    if ((mask & (1u << judgement.band)) == 0) {
      judgement.mark = Mark::kBand;
      return judgement;
    }
  }
  // The history spans all bands and modes, so kWorked alone does not mean the station was worked
  // on this band.
  judgement.mark = judgement.history ? Mark::kWorked : Mark::kCall;
  return judgement;
}

}  // namespace kesto::cluster
