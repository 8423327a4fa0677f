/*
 * Builds, fills in and reads the control record directly on the raw bytes of a LogRecord.
 * NewControlRecord lays down the starting bytes, StoreSettings later overwrites the setting
 * fields, and the other record functions test, read or change single fields. The call sign passes
 * through ScrambleCall on the way in and again on the way out, while UserCallBlank looks at the
 * bytes as stored.
 */
#include "logdata/control_record.h"

#include <algorithm>
#include <cmath>

#include "logdata/numbers.h"

namespace kesto::logdata {
namespace {

// `to` is the last offset filled, hence the + 1: 28 to 31 writes four bytes.
void Fill(LogRecord& record, std::size_t from, std::size_t to, std::uint8_t byte) {
  std::fill(record.begin() + from, record.begin() + to + 1, byte);
}

}  // namespace

std::array<std::uint8_t, kUserCallLength> ScrambleCall(
    const std::array<std::uint8_t, kUserCallLength>& bytes) {
  std::array<std::uint8_t, kUserCallLength> out;
  for (std::size_t i = 0; i < kUserCallLength; ++i) {
    out[i] = static_cast<std::uint8_t>(bytes[i] ^ kCallSignKey[i] ^ 0x80);
  }
  return out;
}

bool IsControlRecord(const LogRecord& record) {
  return RawText(record, control::ControlTag).starts_with(kControlTagText);
}

LogRecord NewControlRecord() {
  LogRecord record;
  // Spaces go in first because the lines below set only some of the bytes; ranges such as 18-27
  // and 83-91 keep this fill.
  record.fill(' ');
  SetStoredText(record, control::ControlTag, kControlTagText);  // 0-12
  record[13] = 0;                                               // 13-17: NUL, 4 spaces
  Fill(record, 28, 31, 0);                                      // two integer zeros
  record[82] = 0;                                               // 42-82: 40 spaces, NUL
  // These bytes are not all spaces, so ColourAreaBlank is false for a new record.
  std::copy(kDefaultColourTable.begin(), kDefaultColourTable.end(),
            record.begin() + control::ColourTable.offset);  // 92-111
  record[183] = 0;                                          // 112-183: 71 spaces, NUL
  Fill(record, 184, 185, 0);                                // integer 0
  Fill(record, 186, 189, '0');                              // "0000", NUL
  record[190] = 0;
  Fill(record, 191, 196, '0');  // "000000", NUL
  record[197] = 0;
  record[198] = 0;
  record[control::SetupMark.offset] = ' ';
  return record;
}

void StoreSettings(LogRecord& record, std::string_view user_call, std::string_view time_zone,
                   std::uint8_t printer_type) {
  std::array<std::uint8_t, kUserCallLength> call;
  call.fill(' ');
  std::copy_n(user_call.begin(), std::min(user_call.size(), kUserCallLength), call.begin());
  // Writes the whole ten-byte field, so it must come before the six scrambled bytes are copied in.
  SetText(record, control::UserCall, "");
  std::array<std::uint8_t, kUserCallLength> stored = ScrambleCall(call);
  std::copy(stored.begin(), stored.end(), record.begin() + control::UserCall.offset);
  SetText(record, control::TimeZone, time_zone);
  SetByte(record, control::PrinterType, printer_type);
  SetByte(record, control::SetupMark, '1');
}

bool UserCallBlank(const LogRecord& record) {
  // A blank call that went through StoreSettings does not match: its first space is stored as 0x20
  // ^ 0x1B ^ 0x80 = 0xBB.
  return RawText(record, control::UserCall).substr(0, kUserCallLength) == "      ";
}

std::string UserCallText(const LogRecord& record) {
  std::array<std::uint8_t, kUserCallLength> stored;
  std::copy_n(record.begin() + control::UserCall.offset, kUserCallLength, stored.begin());
  std::array<std::uint8_t, kUserCallLength> call = ScrambleCall(stored);
  return std::string(call.begin(), call.end());
}

std::string TimeZoneText(const LogRecord& record) {
  return std::string(RawText(record, control::TimeZone));
}

int TimeZoneHours(const LogRecord& record) {
  return static_cast<int>(std::lround(NumericValue(TimeZoneText(record))));
}

bool ColourAreaBlank(const LogRecord& record) {
  std::string_view area = RawText(record, kColourArea);
  return area.find_first_not_of(' ') == std::string_view::npos;
}

// In a blank colour area the space byte 0x20 reads as colour 0, not -1, so only ColourAreaBlank
// can tell that case.
int ColourEntry(const LogRecord& record, std::size_t i) {
  if (i >= kColourEntries) return -1;
  const std::uint8_t byte = record[control::ColourTable.offset + i];
  // 255 is tested before the mask, which would turn it into colour 15.
  return byte == kColourNotSet ? -1 : byte & 0x0F;
}

void SetColourEntry(LogRecord& record, std::size_t i, int colour) {
  if (i >= kColourEntries) return;
  record[control::ColourTable.offset + i] =
      colour < 0 ? kColourNotSet : static_cast<std::uint8_t>(colour & 0x0F);
}

}  // namespace kesto::logdata
