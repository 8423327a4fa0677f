#ifndef KESTO_LOGDATA_REPORT_TEXT_H_
#define KESTO_LOGDATA_REPORT_TEXT_H_

// A signal report as the log shows and exports it. The digital modes report
// a signal-to-noise ratio in dB, whose sign is part of it: "+05" and "-03",
// never "5" and "-3". The stored integer is the same either way.

#include <cstdint>
#include <string>

namespace kesto::logdata {

// The report `value` of a contact in mode `mode_code`: signed with at least
// two digits for the digital modes ("+05", "-03", "-15"), the plain
// number for every other mode ("599", "57") and for a three-digit RST in a
// digital mode (RTTY's "599"), and 0, which stands for no report.
std::string ReportText(std::int16_t value, int mode_code);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_REPORT_TEXT_H_
