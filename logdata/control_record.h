#ifndef KESTO_LOGDATA_CONTROL_RECORD_H_
#define KESTO_LOGDATA_CONTROL_RECORD_H_

// The control record (record 1 of KESTO.DAT)
// ==========================================
//
// Record 1 holds the station settings in the 200-byte shape of a log record;
// the time zone, colour table and printer type sit inside what is the comment
// field of a contact. The control record is therefore always copied raw,
// never packed or unpacked as a contact.
//
//   Offset  Size  Field        Meaning
//   ------  ----  -----------  -----------------------------------------------
//        0    13  ControlTag   "CONTROL", NUL, 5 spaces; the first 7 bytes
//                              identify a log file with a control record
//       13     5  -            NUL and 4 spaces; unused
//       18    10  -            reserved; spaces in a new record
//       28     4  -            two 16-bit zeros; unused
//       32    10  UserCall     own call sign: 6 scrambled bytes, 4 spaces;
//                              10 spaces until the setup program stores one
//       42    41  -            40 spaces and a NUL; unused
//       83     6  -            reserved; spaces in a new record
//       89     3  TimeZone     hours to add to local time to get UTC, as
//                              decimal text ("5  ", "-7 "), rounded when read
//       92    20  ColourTable  one byte per colour entry 0-19: low 4 bits a
//                              colour 0-15, 255 = not set. When all 28 bytes
//                              92-119 are spaces the built-in colours apply
//      112    10  -            spaces; unused
//      122     1  PrinterType  0 Epson LQ, 1 IBM ProPrinter, 2 HP LaserJet
//                              III (a space in a new record)
//      123    61  -            spaces and a NUL
//      184     2  -            16-bit 0
//      186     5  -            "0000" and NUL
//      191     7  -            "000000" and NUL
//      198     1  -            0
//      199     1  SetupMark    " " in a new file, "1" once settings are stored
//
// UserCall scrambling: each of the 6 call-sign bytes is XORed with the byte at
// the same position of kCallSignKey and then with 0x80. The operation is its
// own inverse. The key is not a secret (it hides a public call sign from a
// casual look); it only has to be the same in every program that reads or
// writes the control record, so it lives here.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "logdata/log_record.h"

namespace kesto::logdata {

namespace control {
inline constexpr TextField ControlTag{0, 13};
inline constexpr TextField UserCall{32, 10};
inline constexpr TextField TimeZone{89, 3};
inline constexpr TextField ColourTable{92, 20};
inline constexpr ByteField PrinterType{122};
inline constexpr ByteField SetupMark{199};
}  // namespace control

inline constexpr std::string_view kControlTagText = "CONTROL";
inline constexpr std::size_t kUserCallLength = 6;
inline constexpr std::size_t kColourEntries = 20;
// The bytes tested for "no colours stored" (the table and the 8 after it).
inline constexpr TextField kColourArea{92, 28};
inline constexpr std::uint8_t kColourNotSet = 255;

// The call-sign key of UserCall scrambling. Every byte is below 0x80, so a
// scrambled ASCII call has its top bits set and never reads as spaces.
inline constexpr std::array<std::uint8_t, kUserCallLength> kCallSignKey = {0x1B, 0x4C, 0x05,
                                                                           0x36, 0x72, 0x29};

// The colour table of a new control record, entries 0-19 (255 = not set).
inline constexpr std::array<std::uint8_t, kColourEntries> kDefaultColourTable = {
    4, 11, 0, 255, 14, 0, 7, 0, 10, 7, 0, 0, 7, 10, 0, 255, 4, 15, 0, 7};

// The UserCall scrambling of 6 bytes; applied twice it gives the bytes back.
std::array<std::uint8_t, kUserCallLength> ScrambleCall(
    const std::array<std::uint8_t, kUserCallLength>& bytes);

// True when the first 7 bytes are "CONTROL".
bool IsControlRecord(const LogRecord& record);

// The control record of a new log, byte for byte: no call sign, no time
// zone, the default colour table, PrinterType a space, SetupMark a space.
LogRecord NewControlRecord();

// Stores the operator's settings as the setup program does: UserCall = the
// call (cut or space-padded to 6, upper case as given) scrambled plus 4
// spaces; TimeZone = `time_zone` cut or padded to 3; PrinterType = the code;
// SetupMark = "1". All other bytes stay as they are.
void StoreSettings(LogRecord& record, std::string_view user_call, std::string_view time_zone,
                   std::uint8_t printer_type);

// True while UserCall's first 6 bytes are spaces (no call sign stored yet).
bool UserCallBlank(const LogRecord& record);
// The stored call sign unscrambled: 6 characters, space-padded.
std::string UserCallText(const LogRecord& record);
// The raw 3 characters of TimeZone.
std::string TimeZoneText(const LogRecord& record);
// TimeZone read as a number and rounded to a whole hour (halves away from 0).
int TimeZoneHours(const LogRecord& record);

// True when the 28 bytes of kColourArea are all spaces (built-in colours).
bool ColourAreaBlank(const LogRecord& record);
// Colour entry i (0-19): the low 4 bits of its byte, or -1 for 255 (and
// for an i outside the table).
int ColourEntry(const LogRecord& record, std::size_t i);
// Stores colour entry i: a negative value as 255, else its low 4 bits. An i
// outside the table is ignored.
void SetColourEntry(LogRecord& record, std::size_t i, int colour);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_CONTROL_RECORD_H_
