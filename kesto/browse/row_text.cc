/*
 * Builds the browse windows' list rows from a record in memory form. The three row functions share
 * one front part and differ in the text after it; padding each field to its width keeps the
 * columns aligned.
 */
#include "kesto/browse/row_text.h"

#include <string_view>

#include "logdata/mode_codes.h"
#include "logdata/text_helpers.h"

namespace kesto::browse {
namespace {

using logdata::LogRecord;
namespace field = logdata::field;

// The field's memory-form text: exactly its width, spaces after the text.
std::string Padded(const LogRecord& record, logdata::TextField f) {
  return logdata::PadToWidth(logdata::GetText(record, f), f.width);
}

// Columns 1-47: call, date, time, frequency or the delete mark, mode.
std::string Front(const LogRecord& record) {
  std::string date = Padded(record, field::Date);
  std::string time = Padded(record, field::Time);
  std::string row = Padded(record, field::Call);
  // The padding keeps these cuts in range for an empty date too, which shows as blanks around the
  // slashes.
  row += date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 2) + " ";
  row += time.substr(0, 2) + ":" + time.substr(2, 2) + " ";
  if (logdata::IsDeleted(record)) {
    row += " >> DEL <<";
  } else {
    std::string freq = logdata::TrimBoth(logdata::GetText(record, field::Freq));
    if (freq.size() < 10) row += std::string(10 - freq.size(), ' ');
    row += freq.substr(0, 10);
  }
  row += " ";
  row += logdata::ModeName(logdata::GetInt(record, field::Mode));
  return row;
}

}  // namespace

std::string RowText(const LogRecord& record) {
  return Front(record) + Padded(record, field::Cmnt).substr(0, 27);
}

// 47 + 10 + 2 + 17 makes 76, so the cut leaves 15 characters of Cmnt.
std::string NameRowText(const LogRecord& record) {
  return (Front(record) + Padded(record, field::Name) + "  " +
          Padded(record, field::Cmnt).substr(0, 17))
      .substr(0, kRowWidth);
}

// The front and Qth already fill 88 columns, so the cut at 74 leaves no room for Cmnt.
std::string QthRowText(const LogRecord& record) {
  return (Front(record) + Padded(record, field::Qth) + "  " +
          Padded(record, field::Cmnt).substr(0, 17))
      .substr(0, kRowWidth);
}

}  // namespace kesto::browse
