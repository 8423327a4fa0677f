#include "logbook/qsl_stats_file.h"

#include "platform/record_file.h"

namespace kesto::logbook {

std::array<std::uint8_t, kQslStatsRecordLength> EncodeQslCounters(const QslCounters& counters) {
  std::array<std::uint8_t, kQslStatsRecordLength> bytes{};
  for (int i = 0; i < kQslCounterCount; ++i) {
    auto value = static_cast<std::uint16_t>(counters[i]);
    bytes[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  return bytes;
}

QslCounters DecodeQslCounters(const std::array<std::uint8_t, kQslStatsRecordLength>& bytes) {
  QslCounters counters{};
  for (int i = 0; i < kQslCounterCount; ++i)
    counters[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return counters;
}

QslCounters ReadQslCounters() {
  platform::RecordFile file(kQslStatsFileName, kQslStatsRecordLength);
  std::array<std::uint8_t, kQslStatsRecordLength> bytes{};
  file.Read(1, bytes);
  return DecodeQslCounters(bytes);
}

void WriteQslCounters(const QslCounters& counters) {
  platform::RecordFile file(kQslStatsFileName, kQslStatsRecordLength);
  file.Write(1, EncodeQslCounters(counters));
}

}  // namespace kesto::logbook
