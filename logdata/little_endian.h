#ifndef KESTO_LOGDATA_LITTLE_ENDIAN_H_
#define KESTO_LOGDATA_LITTLE_ENDIAN_H_

// The 16-bit integers of the stored files (the log's fields, the statistics,
// the index's counts): two bytes, the low one first, two's complement.

#include <cstdint>

namespace kesto::logdata {

inline std::int16_t GetLittle16(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

inline void PutLittle16(std::uint8_t* bytes, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[0] = static_cast<std::uint8_t>(bits & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_LITTLE_ENDIAN_H_
