#ifndef KESTO_VANDRELL_STATION_SETTINGS_H_
#define KESTO_VANDRELL_STATION_SETTINGS_H_

#include <string>

#include "logdata/log_record.h"

namespace kesto::vandrell {

// The settings VANDRELL holds while it runs.
struct StationSettings {
  std::string user_call = "      ";  // 6 characters, upper case, plain text
  std::string time_zone;             // as typed and accepted, or as stored
  int printer_type = 0;              // 0 Epson, 1 IBM, 2 HP
};

// The settings a control record holds: the stored ones once VANDRELL has
// stored settings (SetupMark not a space), else a blank call and time zone
// and printer type 0.
StationSettings SettingsFromControl(const logdata::LogRecord& control);

// Stores the settings into the control record: UserCall scrambled and 4
// spaces, TimeZone cut to 3 characters, PrinterType, SetupMark "1". Every
// other byte stays as it is.
void StoreSettings(const StationSettings& settings, logdata::LogRecord& control);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_STATION_SETTINGS_H_
