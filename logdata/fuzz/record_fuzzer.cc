// Feeds arbitrary bytes to the parsers of stored and typed data: a 200-byte
// log record through the unpacker, and the text through the date and number
// readers. A valid date must survive the trip through its day number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logdata/control_record.h"
#include "logdata/date_helpers.h"
#include "logdata/numbers.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::logdata;
  LogRecord disk{};
  for (std::size_t i = 0; i < size && i < disk.size(); ++i) disk[i] = data[i];

  const UnpackedRecord unpacked = UnpackRecord(disk);
  (void)UnpackRecord(PackRecord(unpacked.memory));
  (void)UserCallText(disk);
  (void)TimeZoneHours(disk);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const MonthDayYear date = ParseDate(text);
  if (ValidDate(date.month, date.day, date.year) == 0) {
    if (DATER2A(DayNumber(date.month, date.day, date.year)) != date) std::abort();
  }
  (void)CALCDATE(text, static_cast<std::int32_t>(size * 977), static_cast<int>(size & 1));
  (void)NumberToText(NumericValue(text));
  (void)NAMECAS2(text);
  return 0;
}
