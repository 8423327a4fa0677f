#include "kesto/maint/resequenced.h"

#include <string>

#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"

namespace kesto::maint {

namespace field = logdata::field;
using logdata::LogRecord;

bool HasLegacyStamp(const LogRecord& r) {
  return logdata::StoredText(r, field::Date).find('/') != std::string_view::npos ||
         logdata::StoredText(r, field::Time).find(':') != std::string_view::npos;
}

LogRecord Resequenced(const LogRecord& stored) {
  if (HasLegacyStamp(stored)) {
    // Through the memory form, which converts the stamp.
    LogRecord memory = logdata::UnpackRecord(stored).memory;
    logdata::SetText(memory, field::Freq, logdata::StoredText(stored, field::Freq));
    for (logdata::TextField f : {field::Name, field::Qth}) {
      logdata::SetText(memory, f, logdata::NAMECAS2(logdata::GetText(memory, f)));
    }
    return logdata::PackRecord(memory);
  }
  // Otherwise the memory form would only pad each field and the stored
  // form trim it again: each field is put in stored form directly.
  LogRecord out = stored;
  for (logdata::TextField f : logdata::kTextFields) {
    if (f.offset == field::Name.offset || f.offset == field::Qth.offset) {
      LogRecord cased = stored;
      logdata::SetText(cased, f, logdata::NAMECAS2(logdata::GetText(stored, f)));
      logdata::SetStoredText(out, f, logdata::RawText(cased, f));
    } else {
      logdata::SetStoredText(out, f, logdata::StoredText(stored, f));
    }
  }
  return out;
}

}  // namespace kesto::maint
