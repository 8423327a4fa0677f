/*
 * Turns ADI text into records one tag at a time: Next() loops over ReadTag(), gathering fields
 * until an end tag tells whether they were the header's or a record's. Reading from the start is
 * lenient, with a stray "<" taken as text, and turns strict for good at the first field or end
 * tag; from then on a malformed tag is a fault. After a fault Next() keeps returning false.
 * LineAt() keeps its own place in the text, apart from pos_.
 */
#include "adif/adi_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace kesto::adif {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Characters a field name may hold: printable ASCII other than the ones that
// delimit a data specifier.
bool NameChar(char c) {
  // Bytes from 128 up fail whether char is signed (they are negative, so not above ' ') or
  // unsigned (they are not below 127).
  return c > ' ' && c < 127 && c != '<' && c != '>' && c != ':' && c != ',' && c != '{' &&
         c != '}';
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string Shown(std::string_view name) {
  return std::string(name.substr(0, 40)) + (name.size() > 40 ? "..." : "");
}

}  // namespace

// Only `name` is folded: an `upper` holding a small letter can never match.
bool NameIs(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (Upper(name[i]) != upper[i]) return false;
  return true;
}

const AdiField* AdiRecord::Find(std::string_view upper) const {
  for (const AdiField& f : fields)
    if (NameIs(f.name, upper)) return &f;
  return nullptr;
}

AdiReader::AdiReader(std::string_view data) : data_(data) {}

AdiReader::AdiReader(std::string_view data, std::size_t begin, std::size_t stop)
    : data_(data), pos_(std::min(begin, data.size())), stop_(stop), line_pos_(pos_) {
  if (begin == 0) return;
  // Without these settings a stray "<" at the start of a later piece would pass as free text and
  // an <EOH> as the end of a header, where a reader from the start reports a fault.
  started_ = true;
  strict_ = true;
  header_allowed_ = false;
}

bool AdiReader::Fail(std::string message, std::size_t offset) {
  failed_ = true;
  error_.message = std::move(message);
  error_.offset = offset;
  error_.line = LineAt(offset);
  return false;
}

long AdiReader::LineAt(std::size_t offset) {
  offset = std::min(offset, data_.size());
  // The count goes on from the last offset asked for, so rising offsets scan the text once; a
  // smaller one starts over from the top.
  if (offset < line_pos_) {
    line_pos_ = 0;
    line_ = 1;
  }
  line_ += std::count(data_.begin() + static_cast<std::ptrdiff_t>(line_pos_),
                      data_.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
  line_pos_ = offset;
  return line_;
}

// Reads the tag at or after pos_. In lenient mode (free text before the first
// data specifier) a "<" that does not open a well-formed field or <EOH> is
// text; otherwise it is a fault.
AdiReader::Tag AdiReader::ReadTag(AdiField& field, std::size_t& tag_offset, bool lenient) {
  const std::size_t size = data_.size();
  for (;;) {
    const void* lt_ptr = pos_ < size ? std::memchr(data_.data() + pos_, '<', size - pos_) : nullptr;
    if (lt_ptr == nullptr) {
      pos_ = size;
      return Tag::kEnd;
    }
    const std::size_t lt = static_cast<std::size_t>(static_cast<const char*>(lt_ptr) - data_.data());
    tag_offset = lt;
    auto text = [&]() {  // lenient: this "<" was text
      // Going on one byte after the "<" lets a real tag inside the rejected text be found: in
      // "<<BAND:3>20M" the second "<" opens the field.
      pos_ = lt + 1;
    };
    std::size_t i = lt + 1;
    while (i < size && NameChar(data_[i])) ++i;
    const std::string_view name = data_.substr(lt + 1, i - lt - 1);
    if (i >= size) {
      if (lenient) {
        text();
        continue;
      }
      return Fail("the field \"<" + Shown(name) + "\" is cut off by the end of the file", lt),
             Tag::kBad;
    }
    if (name.empty() || (data_[i] != ':' && data_[i] != '>')) {
      if (lenient) {
        text();
        continue;
      }
      return Fail("a \"<\" that opens no field", lt), Tag::kBad;
    }
    if (data_[i] == '>') {
      pos_ = i + 1;
      if (NameIs(name, "EOH")) return Tag::kEndOfHeader;
      if (NameIs(name, "EOR")) return Tag::kEndOfRecord;
      if (lenient) {
        text();
        continue;
      }
      if (name.size() > 4 && NameIs(name.substr(0, 4), "APP_")) return Tag::kMarker;
      return Fail("the field <" + Shown(name) + "> has no length", lt), Tag::kBad;
    }
    // ':' LENGTH [':' TYPE] '>'
    std::size_t j = i + 1;
    while (j < size && data_[j] != ':' && data_[j] != '>' && data_[j] != '<') ++j;
    const std::string_view length_text = data_.substr(i + 1, j - i - 1);
    if (j >= size || data_[j] == '<') {
      if (lenient) {
        text();
        continue;
      }
      return Fail("the field <" + Shown(name) + "> is not closed by \">\"", lt), Tag::kBad;
    }
    // all_of is true of an empty text, so "<CALL:>" needs the test of its own.
    const bool numeric =
        !length_text.empty() && std::all_of(length_text.begin(), length_text.end(), Digit);
    if (!numeric) {
      if (lenient) {
        text();
        continue;
      }
      return Fail("the field <" + Shown(name) + "> has the length \"" + Shown(length_text) +
                      "\", which is not a number",
                  lt),
             Tag::kBad;
    }
    // With no type both ends stay at j, which gives an empty view. With one, j moves on to the
    // ">", since the value starts at j + 1 in both forms.
    std::size_t type_start = j, type_end = j;
    if (data_[j] == ':') {
      type_start = j + 1;
      std::size_t k = type_start;
      while (k < size && data_[k] != '>' && data_[k] != '<') ++k;
      if (k >= size || data_[k] == '<') {
        if (lenient) {
          text();
          continue;
        }
        return Fail("the field <" + Shown(name) + "> is not closed by \">\"", lt), Tag::kBad;
      }
      type_end = k;
      j = k;
    }
    // A length of more digits than any file has bytes runs past the end too.
    std::uint64_t length = UINT64_MAX;
    // Eighteen digits always fit 64 bits; a longer text leaves the maximum in place, which the
    // test below refuses.
    if (length_text.size() <= 18)
      std::from_chars(length_text.data(), length_text.data() + length_text.size(), length);
    const std::size_t value_start = j + 1;
    // j is below size here, so value_start is at most size and the difference cannot wrap;
    // value_start + length could.
    if (length > size - value_start) {
      // A well-formed specifier whose value runs past the end is a fault even
      // in the free text: it is what a file cut short looks like.
      return Fail("the field <" + Shown(name) + "> gives the length " + std::string(length_text) +
                      ", which runs past the end of the file",
                  lt),
             Tag::kBad;
    }
    field.name = name;
    field.type = data_.substr(type_start, type_end - type_start);
    field.value = data_.substr(value_start, static_cast<std::size_t>(length));
    // For "<BAND:3>20M" at offset 0 the value starts at 8 and pos_ becomes 11, whatever the three
    // bytes are.
    pos_ = value_start + static_cast<std::size_t>(length);
    return Tag::kField;
  }
}

bool AdiReader::Next(AdiRecord& record) {
  if (failed_) return false;
  record.fields.clear();
  if (!started_) {
    started_ = true;
    if (data_.empty()) return Fail("the file is empty", 0);
  }
  AdiField field;
  std::size_t at = 0;
  for (;;) {
    // Tested only between records, so a record begun before stop_ is read to its <EOR> even past
    // it, and position() is then where the next piece must start.
    if (record.fields.empty() && pos_ >= stop_) return false;
    const Tag tag = ReadTag(field, at, !strict_);
    switch (tag) {
      case Tag::kField:
        if (record.fields.empty()) {
          record.offset = at;
          record.line = LineAt(at);
        }
        record.fields.push_back(field);
        strict_ = true;
        break;
      case Tag::kMarker:
        break;
      case Tag::kEndOfHeader:
        if (!header_allowed_) return Fail("an <EOH> after the header or the first record", at);
        // The fields gathered so far were the header's; the clear gives the moved-from vector a
        // known state for the first record.
        header_ = std::move(record.fields);
        record.fields.clear();
        header_allowed_ = false;
        strict_ = true;
        break;
      case Tag::kEndOfRecord:
        strict_ = true;
        header_allowed_ = false;
        if (record.fields.empty()) break;  // an empty record holds nothing
        ++records_;
        return true;
      case Tag::kEnd:
        if (!record.fields.empty())
          return Fail("the last record has no <EOR> (is the file cut short?)", record.offset);
        // Still lenient at the end means that no field, <EOH> or <EOR> was met, so a file of plain
        // text is a fault and not a log of no records.
        if (!strict_) return Fail("there is no ADIF data in it (no field, no <EOH>)", 0);
        return false;
      case Tag::kBad:
        return false;
    }
  }
}

}  // namespace kesto::adif
