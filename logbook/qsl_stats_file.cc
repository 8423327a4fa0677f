/*
 * Converts the QSL counters to and from the single record of their file, which is read and written
 * whole.
 */
#include "logbook/qsl_stats_file.h"

#include "logdata/little_endian.h"
#include "platform/files/record_file.h"

namespace kesto::logbook {

std::array<std::uint8_t, kQslStatsRecordLength> EncodeQslCounters(const QslCounters& counters) {
  std::array<std::uint8_t, kQslStatsRecordLength> bytes{};
  for (int i = 0; i < kQslCounterCount; ++i) {
    // Counter i takes bytes 2i and 2i + 1, low byte first: counter 3 holding 300 puts 0x2C in byte
    // 6 and 0x01 in byte 7.
    logdata::PutLittle16(bytes.data() + 2 * i, counters[i]);
  }
  return bytes;
}

QslCounters DecodeQslCounters(const std::array<std::uint8_t, kQslStatsRecordLength>& bytes) {
  QslCounters counters{};
  for (int i = 0; i < kQslCounterCount; ++i)
    counters[i] = logdata::GetLittle16(bytes.data() + 2 * i);
  return counters;
}

QslCounters ReadQslCounters() {
  platform::RecordFile file(kQslStatsFileName, kQslStatsRecordLength);
  std::array<std::uint8_t, kQslStatsRecordLength> bytes{};
  // The buffer starts zeroed, so a new file without a record gives zero counters.
  file.Read(1, bytes);
  return DecodeQslCounters(bytes);
}

void WriteQslCounters(const QslCounters& counters) {
  platform::RecordFile file(kQslStatsFileName, kQslStatsRecordLength);
  file.Write(1, EncodeQslCounters(counters));
}

}  // namespace kesto::logbook
