#include "logdata/record_codec.h"

#include <algorithm>

namespace kesto::logdata {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The memory form of a text field: the bytes before the NUL, space-padded.
void CopyUnpacked(const LogRecord& disk, LogRecord& memory, TextField field) {
  SetText(memory, field, StoredText(disk, field));
}

// A legacy Date ("mm/dd/yy" written by an older writer into the 7-byte field,
// so that its eighth character landed on the DelMark byte) becomes "mmddyy".
// The month and day are characters 1-2 and 4-5, the tens digit of the year is
// character 7. The units digit is the DelMark byte when that is a digit; it is
// then cleared to 0, since a digit there was never a delete mark and the
// record is live. Any other DelMark (255 for a record deleted since, which
// overwrote the digit) is kept, and the lost units digit is taken as 0 so that
// the date still has the six digits every reader expects.
void ConvertLegacyDate(std::string_view date, LogRecord& memory, LogRecord& disk) {
  std::string text(date.substr(0, 2));
  text += date.substr(3, 2);
  text += date.substr(6, 1);
  const char units = static_cast<char>(GetByte(disk, field::DelMark));
  if (IsDigit(units)) {
    text += units;
    SetByte(disk, field::DelMark, kDelMarkNew);
    SetByte(memory, field::DelMark, kDelMarkNew);
  } else {
    text += '0';
  }
  SetText(memory, field::Date, text);
  // The stored copy is the memory field (space-padded to the width) with a
  // NUL appended and cut to the width, as the time conversion below does.
  SetText(disk, field::Date, text);
}

}  // namespace

LogRecord PackRecord(const LogRecord& memory) {
  LogRecord disk = memory;
  for (TextField f : kTextFields) SetStoredText(disk, f, RawText(memory, f));
  return disk;
}

LogRecord CompletePartialRecord(const LogRecord& fragment, std::size_t kept) {
  LogRecord whole = PackRecord(EmptyContact());
  const std::size_t n = kept < kRecordLength ? kept : kRecordLength;
  std::copy(fragment.begin(), fragment.begin() + static_cast<std::ptrdiff_t>(n), whole.begin());
  return whole;
}

std::string NormaliseFreq(std::string_view freq) {
  std::string text(freq.substr(0, freq.find_last_not_of(' ') + 1));
  std::size_t zeros = text.find_first_not_of('0');
  text.erase(0, zeros == std::string::npos ? text.size() : zeros);
  if (text.size() > 3 && text.find('.') == std::string::npos) {
    const std::size_t split = text.size() - 2;
    text = text.substr(0, split) + '.' + text.substr(split);
  }
  return text;
}

UnpackedRecord UnpackRecord(const LogRecord& disk) {
  UnpackedRecord out{disk, disk, false};
  LogRecord& memory = out.memory;
  for (TextField f : kTextFields) CopyUnpacked(disk, memory, f);
  SetText(memory, field::Freq, NormaliseFreq(RawText(memory, field::Freq)));

  std::string_view date = RawText(memory, field::Date);
  if (date.find('/') != std::string_view::npos) {
    ConvertLegacyDate(date, memory, out.disk);
    out.rewritten = true;
  }
  std::string_view time = RawText(memory, field::Time);
  if (time.find(':') != std::string_view::npos) {
    std::string text(time.substr(0, 2));
    text += time.substr(3, 2);
    SetText(memory, field::Time, text);
    // The padded memory field plus a NUL, cut to 5 bytes: "1234 ".
    SetText(out.disk, field::Time, text);
    out.rewritten = true;
  }
  return out;
}

}  // namespace kesto::logdata
