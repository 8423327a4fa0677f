#include "logdata/report_text.h"

#include <cstdio>

#include "logdata/mode_codes.h"

namespace kesto::logdata {

std::string ReportText(std::int16_t value, int mode_code) {
  // A three-digit value is an RST (RTTY's 599), never a ratio in dB; 0 is the
  // log's "no report".
  bool db =
      ModeKindOf(mode_code) == ModeKind::kDigital && value != 0 && value > -100 && value < 100;
  if (!db) return std::to_string(value);
  char text[16];
  std::snprintf(text, sizeof text, "%+03d", static_cast<int>(value));
  return text;
}

}  // namespace kesto::logdata
