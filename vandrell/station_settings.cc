/*
 * Carries the setup program's settings from the control record into StationSettings and back.
 */
#include "vandrell/station_settings.h"

#include "logdata/control_record.h"
#include "vandrell/time_zone.h"

namespace kesto::vandrell {

StationSettings SettingsFromControl(const logdata::LogRecord& control) {
  StationSettings settings;
  // Returning here keeps the defaults of StationSettings, whatever bytes the other fields hold.
  if (logdata::GetByte(control, logdata::control::SetupMark) == ' ') return settings;
  settings.user_call = logdata::UserCallText(control);
  settings.time_zone = logdata::TimeZoneText(control);
  settings.printer_type = logdata::GetByte(control, logdata::control::PrinterType);
  return settings;
}

void StoreSettings(const StationSettings& settings, logdata::LogRecord& control) {
  // The printer type is narrowed to one byte, so only 0 to 255 come back as they were stored.
  logdata::StoreSettings(control, settings.user_call, TimeZoneFieldText(settings.time_zone),
                         static_cast<std::uint8_t>(settings.printer_type));
}

}  // namespace kesto::vandrell
