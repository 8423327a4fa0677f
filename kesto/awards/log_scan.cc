/*
 * Walks the log from record 2 in large blocks and hands each contact of the chosen mode class to a
 * callback. Each record is copied out of the block, filtered by mode, converted through the log if
 * its date or time is in the old form, then split into fields. The fields are views of one reused
 * buffer, so a visitor must copy what it keeps.
 */
#include "kesto/awards/log_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "logbook/band_table.h"
#include "logdata/numbers.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"
#include "platform/files/record_file.h"

namespace kesto::awards {
namespace {

constexpr std::int32_t kBlockRecords = 1024;

bool IsLegacy(const logdata::LogRecord& stored) {
  const std::string_view date = logdata::RawText(stored, logdata::field::Date);
  const std::string_view time = logdata::RawText(stored, logdata::field::Time);
  return date.find('/') != std::string_view::npos || time.find(':') != std::string_view::npos;
}

}  // namespace

std::string_view TrimmedText(const logdata::LogRecord& record, logdata::TextField field) {
  return logdata::TrimRight(logdata::StoredText(record, field));
}

// The count is taken once, so records appended by a visit are not scanned.
void LogScan::Run(ModeClass mode_class, const Progress& progress, const Visit& visit) {
  const std::int32_t total = log_.RecordCount();
  if (total < 2) return;
  platform::RecordFile blocks(file_name_, logdata::kRecordLength * kBlockRecords);
  std::vector<std::uint8_t> block(logdata::kRecordLength * kBlockRecords);
  std::int32_t block_number = 0;
  logdata::LogRecord stored;
  for (std::int32_t n = 2; n <= total; ++n) {
    if (progress && (n == 2 || n == total || n % kScanProgressStep == 0)) progress(n, total);
    // Record and block numbers start at 1: record 1024 is the last of block 1, record 1025 the
    // first of block 2.
    const std::int32_t wanted = (n - 1) / kBlockRecords + 1;
    if (wanted != block_number) {
      blocks.Read(wanted, block);
      block_number = wanted;
    }
    std::memcpy(
        stored.data(),
        block.data() + static_cast<std::size_t>((n - 1) % kBlockRecords) * logdata::kRecordLength,
        logdata::kRecordLength);
    // Tested before the legacy check, so old records outside the class are not converted by this
    // scan.
    if (!InModeClass(logdata::GetInt(stored, logdata::field::Mode), mode_class)) continue;
    if (IsLegacy(stored)) {
      log_.ReadRecord(n);
      // Replaces only this copy; the block keeps the old image.
      stored = log_.read_buffer();
    }
    ScannedContact contact;
    contact.number = n;
    contact.stored = &stored;
    contact.call = TrimmedText(stored, logdata::field::Call);
    contact.qth = TrimmedText(stored, logdata::field::Qth);
    contact.date = TrimmedText(stored, logdata::field::Date);
    contact.khz =
        logdata::NumericValue(logdata::NormaliseFreq(TrimmedText(stored, logdata::field::Freq)));
    contact.band = logbook::BandIndex(contact.khz);
    // Masks one bit, so other QSL flags do not affect the result.
    contact.confirmed =
        (logdata::GetByte(stored, logdata::field::QSL) & logdata::kQslReceived) != 0;
    visit(contact);
  }
}

}  // namespace kesto::awards
