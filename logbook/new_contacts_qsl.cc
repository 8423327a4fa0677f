/*
 * Gathers the QSL effects of new contacts in memory, then writes them out in one go. Count updates
 * the counters and lists contacts with something outstanding; its calls must come in record order,
 * as the first entry of a call wins. WriteWorkFiles merges that list with the present QSL.IDX and
 * saves both results.
 */
#include "logbook/new_contacts_qsl.h"

#include <optional>

#include "index/idx.h"
#include "index/index_builder.h"
#include "logbook/log_file_names.h"
#include "logbook/qsl_delta.h"
#include "logdata/log_replacement.h"
#include "logdata/record_codec.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"

namespace kesto::logbook {

namespace f = logdata::field;

NewContactsQsl::NewContactsQsl() : counters_(ReadQslCounters()) {}

void NewContactsQsl::Count(std::span<const logdata::LogRecord> contacts, std::int32_t first) {
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    const std::uint8_t bits = logdata::GetByte(contacts[i], f::QSL);
    // One entry is enough when both conditions hold, since the index keeps one per call. With
    // first = 501, the contact at i = 2 is listed as record 503.
    if (RequestOpen(bits) || CardAwaited(bits))
      requests_.push_back(
          {logdata::GetText(contacts[i], f::Call), first + static_cast<std::int32_t>(i)});
    ApplyQslDelta(counters_, contacts[i], 0, bits, /*new_contact=*/true);
  }
}

bool NewContactsQsl::WriteWorkFiles(std::string& error) const {
  const std::optional<std::string> path = platform::FindFile(kQslIndexFileName);
  if (!path) {
    error = "cannot read QSL.IDX";
    return false;
  }
  index::IndexBuilder built(false);
  index::IdxOpen(path->c_str(), 0, kQslIndexSlot);
  for (std::int32_t n = index::IdxFirst(kQslIndexSlot); n != -1; n = index::IdxNext(kQslIndexSlot))
    built.Add(index::IdxCurrentKey(kQslIndexSlot), n);
  index::IdxClose(kQslIndexSlot);
  // Added after the old entries, so a call already in QSL.IDX keeps its record number.
  for (const Request& r : requests_) built.Add(r.call, r.record);
  if (!built.WriteFile(platform::NameForWrite(logdata::kReplacementPairs[2].work), &error)) {
    error = "cannot write the new QSL index: " + error;
    return false;
  }
  platform::WorkFile stats(logdata::kReplacementPairs[3].work);
  const auto bytes = EncodeQslCounters(counters_);
  stats.Append(bytes.data(), bytes.size());
  return stats.Finish(true, &error);
}

}  // namespace kesto::logbook
