#ifndef KESTO_ADIF_ADI_READER_H_
#define KESTO_ADIF_ADI_READER_H_

// The ADI form of ADIF, as the usual logging programs write it
// ============================================================
//
// A file is optional free text, an optional header ended by <EOH>, then
// records, each a run of fields ended by <EOR>. A field is a data specifier
// and its value:
//
//   <NAME:LENGTH>VALUE  or  <NAME:LENGTH:TYPE>VALUE
//
// NAME is compared without regard to case; LENGTH is the value's length in
// bytes, decimal digits only; TYPE is an optional data type indicator. The
// VALUE is exactly LENGTH bytes after the ">", whatever they are. Anything
// between a value and the next "<" (line ends, blanks, remarks) is not data.
// <EOH> and <EOR> carry no length and may be written in any case. Lines end
// in LF or CR LF; no line structure is needed at all.
//
// The header is recognised as the fields before an <EOH> that comes before
// the first <EOR>; a "<" in the free text before the first data specifier is
// text (it opens no field). A file with no header starts with its records.
// Marker tags without a length whose name starts with APP_ (LoTW ends its
// files with <APP_LoTW_EOF>) are not data and are passed over.
//
// The reader never copies: fields are views into the caller's buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::adif {

struct AdiField {
  std::string_view name;   // as written; compare with NameIs()
  std::string_view type;   // the data type indicator, empty when none
  std::string_view value;  // exactly the length given
};

// True when `name` equals `upper` (an upper-case ASCII name) ignoring case.
bool NameIs(std::string_view name, std::string_view upper);

struct AdiRecord {
  std::vector<AdiField> fields;
  std::size_t offset = 0;  // byte offset of the record's first field
  long line = 1;           // line of that field, from 1

  // The value of the first field named `upper`, or nothing.
  const AdiField* Find(std::string_view upper) const;
};

// Where and why a file cannot be read as ADI.
struct AdiError {
  std::string message;
  std::size_t offset = 0;
  long line = 1;
};

class AdiReader {
 public:
  // `data` must outlive the reader and every record it gives.
  explicit AdiReader(std::string_view data);
  // A reader of the records from `begin`, a place just after an <EOR> (as a
  // reader from the start stands there: no header or free text can follow),
  // to the first place between records at or after `stop`, where Next()
  // returns false as at the end. Lines count from 1 at `begin`. A `begin` of
  // 0 reads as a reader from the start does.
  AdiReader(std::string_view data, std::size_t begin, std::size_t stop);

  // The header's fields (empty when the file has none); valid after the
  // first call of Next().
  const std::vector<AdiField>& header() const { return header_; }

  // Reads the next record into `record`. False at the end of the file or on
  // an error; error() tells which.
  bool Next(AdiRecord& record);
  // Set once Next() has returned false on a fault.
  const AdiError* error() const { return failed_ ? &error_ : nullptr; }
  // The number of records read so far.
  long records() const { return records_; }
  // The byte offset the reader stands at.
  std::size_t position() const { return pos_; }

 private:
  enum class Tag { kField, kEndOfHeader, kEndOfRecord, kMarker, kEnd, kBad };
  Tag ReadTag(AdiField& field, std::size_t& tag_offset, bool lenient);
  bool Fail(std::string message, std::size_t offset);
  long LineAt(std::size_t offset);

  std::string_view data_;
  std::size_t pos_ = 0;
  std::size_t stop_ = SIZE_MAX;
  bool started_ = false;
  bool strict_ = false;          // a data specifier or marker has been seen
  bool header_allowed_ = true;   // no <EOH> and no record yet
  bool failed_ = false;
  AdiError error_;
  std::vector<AdiField> header_;
  long records_ = 0;
  std::size_t line_pos_ = 0;  // LineAt counts lines from here on
  long line_ = 1;
};

}  // namespace kesto::adif

#endif  // KESTO_ADIF_ADI_READER_H_
