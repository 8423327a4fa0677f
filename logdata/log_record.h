#ifndef KESTO_LOGDATA_LOG_RECORD_H_
#define KESTO_LOGDATA_LOG_RECORD_H_

// The log file KESTO.DAT
// =====================
//
// KESTO.DAT is a file of fixed-length 200-byte records, record n (from 1) at
// byte offset (n - 1) x 200. Record 1 is the control record (control_record.h);
// records 2 and up are contacts. A new contact is always appended as record
// (file length / 200) + 1. Records are never removed in normal work: deletion
// only sets DelMark; the maintenance run purges and re-orders.
//
// Byte order: integers are 16-bit signed, little-endian. Texts are code page
// 437 bytes, one byte a character, no escaping.
//
// Text fields on disk hold the text with leading and trailing spaces removed,
// one NUL byte, then spaces to the field width. A text as long as the field is
// cut to the width and stored without a NUL. In memory (the current record
// after ReadRecord) a text field holds only the part before the NUL, padded
// with spaces to the width.
//
// The log record (records 2 and up):
//
//   Offset  Size  Field    Meaning
//   ------  ----  -------  ---------------------------------------------------
//        0    13  Call     other station's call sign, upper case (<= 12 chars
//                          before the NUL; 13 fill the field with no NUL)
//       13     5  SelCal   SELCAL code of an AMTOR station, upper case
//       18    10  Freq     frequency in kHz as typed, decimal text ("14070.00")
//       28     2  SntRST   RST sent, integer; 0 = none
//       30     2  RcvRST   RST received, integer; 0 = none
//       32    10  Name     operator's name, each word capitalised
//       42    41  Qth      location, each word capitalised
//       83   101  Cmnt     free comment
//      184     2  Mode     mode code, integer (mode_codes.h)
//      186     5  Time     UTC time "hhmm"; legacy records hold "hh:mm"
//      191     7  Date     date "mmddyy"; legacy records hold "mm/dd/y" with
//                          the eighth character on the DelMark byte
//      198     1  DelMark  255 = deleted; any other value is live (new records
//                          carry 0, undeleting writes 32)
//      199     1  QSL      QSL control bits (kQsl* below)
//
// The fields cover all 200 bytes; there is no padding.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kesto::logdata {

inline constexpr std::size_t kRecordLength = 200;

// One record of KESTO.DAT, as stored or in memory form. Kept as raw bytes so a
// control record can be copied unchanged.
using LogRecord = std::array<std::uint8_t, kRecordLength>;

// A fixed-width text field.
struct TextField {
  std::size_t offset;
  std::size_t width;
};
// A 16-bit signed little-endian integer field.
struct IntField {
  std::size_t offset;
};
// A single-byte field.
struct ByteField {
  std::size_t offset;
};

// The fields of a log record, named as the program names them.
namespace field {
inline constexpr TextField Call{0, 13};
inline constexpr TextField SelCal{13, 5};
inline constexpr TextField Freq{18, 10};
inline constexpr IntField SntRST{28};
inline constexpr IntField RcvRST{30};
inline constexpr TextField Name{32, 10};
inline constexpr TextField Qth{42, 41};
inline constexpr TextField Cmnt{83, 101};
inline constexpr IntField Mode{184};
inline constexpr TextField Time{186, 5};
inline constexpr TextField Date{191, 7};
inline constexpr ByteField DelMark{198};
inline constexpr ByteField QSL{199};
}  // namespace field

// The text fields in packing order.
inline constexpr std::array<TextField, 8> kTextFields = {field::Call, field::SelCal, field::Freq,
                                                         field::Name, field::Qth,    field::Cmnt,
                                                         field::Time, field::Date};

// QSL control bits.
inline constexpr std::uint8_t kQslHeWants = 1;
inline constexpr std::uint8_t kQslYouWant = 2;
inline constexpr std::uint8_t kQslReceived = 4;
inline constexpr std::uint8_t kQslSent = 8;

// DelMark values.
inline constexpr std::uint8_t kDelMarkNew = 0;
inline constexpr std::uint8_t kDelMarkUndeleted = 32;
inline constexpr std::uint8_t kDelMarkDeleted = 255;

// All `width` bytes of a field, NULs and padding included.
std::string_view RawText(const LogRecord& record, TextField field);
// The stored text of a field: its bytes up to the first NUL (all of them
// when there is none), padding kept.
std::string_view StoredText(const LogRecord& record, TextField field);
// The field's text: the bytes before the first NUL (all of them when there is
// none), trailing spaces removed. Reads disk form and memory form alike.
std::string GetText(const LogRecord& record, TextField field);
// Memory form: `text` padded with spaces or cut to the field width.
void SetText(LogRecord& record, TextField field, std::string_view text);
// Disk form: `text` trimmed of spaces, one NUL appended, padded with spaces
// and cut to the field width (so a text filling the field has no NUL).
void SetStoredText(LogRecord& record, TextField field, std::string_view text);

std::int16_t GetInt(const LogRecord& record, IntField field);
void SetInt(LogRecord& record, IntField field, std::int16_t value);

inline std::uint8_t GetByte(const LogRecord& record, ByteField field) {
  return record[field.offset];
}
inline void SetByte(LogRecord& record, ByteField field, std::uint8_t value) {
  record[field.offset] = value;
}

// True when DelMark marks the record deleted (only 255 does).
inline bool IsDeleted(const LogRecord& record) {
  return GetByte(record, field::DelMark) == kDelMarkDeleted;
}

// A fresh contact in memory form: every text field spaces, integers, DelMark
// and QSL zero.
LogRecord EmptyContact();

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_LOG_RECORD_H_
