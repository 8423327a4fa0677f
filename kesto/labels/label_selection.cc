#include "kesto/labels/label_selection.h"

#include <cctype>

#include "index/idx.h"
#include "index/log_keys.h"
#include "index/log_index.h"
#include "kesto/session/form_state.h"
#include "logdata/text_helpers.h"

namespace kesto::labels {
namespace {

namespace fs = session::form_state;
namespace f = logdata::field;

constexpr int kSlot = index::kKestoIdxSlot;
// Every call-sign key sorts at or after this one: the name keys ("!") and the
// QTH keys ("#") with their end markers sort before it.
constexpr char kFirstCallKey[] = "$";

// A stored call up to its first space or NUL.
std::string StoredCall(const logdata::LogRecord& record) {
  std::string_view raw = logdata::RawText(record, f::Call);
  std::size_t end = raw.find_first_of(std::string_view(" \0", 2));
  return std::string(raw.substr(0, end));
}

}  // namespace

LabelSelection::LabelSelection(logdata::LogFile& log, std::int16_t mode,
                               SelectionQuestions questions)
    : log_(log), mode_(mode), questions_(std::move(questions)) {
  if (mode_ == fs::kLabelsByCall)
    search_call_ = logdata::UpperCase(logdata::TrimBoth(questions_.ask_call()));
}

std::optional<std::int32_t> LabelSelection::Next() {
  switch (mode_) {
    case fs::kLabelsByCall:
      return NextByCall();
    case fs::kLabelsByDate:
      return NextByDate();
    case fs::kLabelsForRequests:
      return NextRequest();
    case fs::kLabelsForAll:
      return NextInCallOrder();
    default:
      return std::nullopt;
  }
}

std::optional<std::int32_t> LabelSelection::Take(std::int32_t n) {
  current_ = n;
  log_.ReadRecord(n);
  return n;
}

std::optional<std::int32_t> LabelSelection::FirstOfCall() {
  if (search_call_.empty()) return std::nullopt;
  lookup_keys_ = index::CallLookupKeys(search_call_);
  lookup_key_ = 0;
  return WalkCall(index::IdxFind(lookup_keys_.front().c_str(), kSlot));
}

std::optional<std::int32_t> LabelSelection::WalkCall(std::int32_t n) {
  for (;;) {
    // Maintenance's nine-character key is shared by every long call that
    // begins alike: each entry under it is checked against the stored call.
    while (InLog(n) && index::IdxCurrentKey(kSlot) == lookup_keys_[lookup_key_]) {
      log_.ReadRecord(n);
      if (StoredCall(log_.current()) == search_call_) return Take(n);
      n = index::IdxNext(kSlot);
    }
    if (++lookup_key_ >= lookup_keys_.size()) return std::nullopt;
    n = index::IdxFind(lookup_keys_[lookup_key_].c_str(), kSlot);
  }
}

std::optional<std::int32_t> LabelSelection::NextByCall() {
  if (current_ == 0) return FirstOfCall();
  if (std::optional<std::int32_t> n = WalkCall(index::IdxNext(kSlot))) return n;
  // That call has no more contacts (or the index has no more keys): another
  // call sign, whose first contact starts again.
  current_ = 0;
  search_call_ = logdata::UpperCase(logdata::TrimBoth(questions_.ask_call()));
  return FirstOfCall();
}

std::optional<logdata::CalendarDate> LabelSelection::AskDate() {
  for (;;) {
    std::string answer = logdata::TrimBoth(questions_.ask_date());
    if (answer.empty()) return std::nullopt;
    if (auto date = logdata::ParseTypedDate(answer)) return date;
    questions_.invalid_date();
  }
}

std::optional<std::int32_t> LabelSelection::NextByDate() {
  for (;;) {
    if (current_ == 0) {
      search_date_ = AskDate();
      if (!search_date_) return std::nullopt;
      for (std::int32_t n = 2; n <= log_.RecordCount(); ++n) {
        log_.ReadRecord(n);
        auto date = logdata::ParseStoredDate(logdata::GetText(log_.current(), f::Date));
        if (date && *date >= *search_date_) return Take(n);
      }
    } else if (current_ < log_.RecordCount()) {
      return Take(current_ + 1);
    }
    questions_.dates_ended();
    current_ = 0;
  }
}

std::optional<std::int32_t> LabelSelection::NextRequest() {
  for (std::int32_t n = current_ == 0 ? 2 : current_ + 1; n <= log_.RecordCount(); ++n) {
    log_.ReadRecord(n);
    std::uint8_t bits = logdata::GetByte(log_.current(), f::QSL);
    if ((bits & logdata::kQslHeWants) && !(bits & logdata::kQslSent)) return Take(n);
  }
  current_ = log_.RecordCount();
  return std::nullopt;
}

std::optional<std::int32_t> LabelSelection::NextInCallOrder() {
  // IdxSeek answers 0 (never a record) when no key is at or after the first
  // call-sign key.
  std::int32_t n =
      current_ == 0 ? index::IdxSeek(kFirstCallKey, 0, kSlot) : index::IdxNext(kSlot);
  while (n > 0 && !InLog(n)) n = index::IdxNext(kSlot);
  if (n <= 0) return std::nullopt;
  return Take(n);
}

}  // namespace kesto::labels
