#ifndef KESTO_LOGDATA_RECORD_CODEC_H_
#define KESTO_LOGDATA_RECORD_CODEC_H_

// Moving a contact between its disk form and its memory form (the field
// encodings are described in log_record.h).

#include <string>
#include <string_view>

#include "logdata/log_record.h"

namespace kesto::logdata {

// The disk image of a contact in memory form: each text field trimmed, a NUL
// appended, padded or cut to its width; SntRST, RcvRST, Mode, DelMark and QSL
// copied as they are.
LogRecord PackRecord(const LogRecord& memory);

// A partial last record of a log file (its first `kept` bytes, `kept` below
// 200) made whole: the missing bytes are those of an empty stored contact,
// PackRecord(EmptyContact()), so the fragment keeps every byte it has.
LogRecord CompletePartialRecord(const LogRecord& fragment, std::size_t kept);

// The result of unpacking a stored contact.
struct UnpackedRecord {
  LogRecord memory;  // the contact in memory form
  LogRecord disk;    // the disk image, with legacy Date/Time converted
  bool rewritten;    // true when `disk` differs from what was read and
                     // must be written back at once
};

// Unpacks a stored contact (records 2 and up; never the control record):
// text fields cut at their NUL and space-padded, Freq normalised (memory
// only), and the legacy "mm/dd/y?" Date and "hh:mm" Time converted.
UnpackedRecord UnpackRecord(const LogRecord& disk);

// Frequency normalisation of a stored Freq text: trailing spaces and leading
// zeros removed; a text of more than 3 characters without "." gets one before
// its last two characters (1407000 -> 14070.00).
std::string NormaliseFreq(std::string_view freq);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_RECORD_CODEC_H_
