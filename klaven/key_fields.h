#ifndef KESTO_KLAVEN_KEY_FIELDS_H_
#define KESTO_KLAVEN_KEY_FIELDS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kesto::klaven {

// One sort key: a character field at a fixed column of the record.
struct KeyField {
  size_t start = 0;         // 0-based column
  size_t length = 0;        // characters
  bool descending = false;  // order d
  bool fold_case = false;   // case i (letters compare as upper case)
};

// The first sixteen bytes of a record's first key field as two big-endian
// numbers, zero padded: unequal prefixes order two records by themselves.
struct KeyPrefix {
  uint64_t hi;
  uint64_t lo;
};

// Compares records by a list of key fields, the first the most significant.
// A record is seen with its line end: the text followed by one '\n' (a CR
// before the LF belongs to the line end and is not part of the view). A
// field's span runs from its start to start + length, cut at the end of the
// view; spans compare byte by byte (unsigned), a span that is a prefix of the
// other being the smaller one.
class KeyComparer {
 public:
  explicit KeyComparer(std::vector<KeyField> fields);

  // The prefix of the first field's span (case-folded for i). Unequal
  // prefixes order two records by themselves (see Compare); equal ones need
  // the full comparison.
  KeyPrefix Prefix(const uint8_t* view, size_t view_len) const;

  // <0, 0 or >0 as record a sorts before, with or after record b.
  int Compare(const uint8_t* a, size_t a_len, KeyPrefix a_prefix, const uint8_t* b, size_t b_len,
              KeyPrefix b_prefix) const {
    if (a_prefix.hi != b_prefix.hi) return (a_prefix.hi < b_prefix.hi) ? -first_sign_ : first_sign_;
    if (a_prefix.lo != b_prefix.lo) return (a_prefix.lo < b_prefix.lo) ? -first_sign_ : first_sign_;
    return CompareAfterPrefix(a, a_len, b, b_len);
  }

  // Bytes 8 * word to 8 * word + 7 of the first field's span (case-folded
  // for i) as a big-endian number, zero padded: like Prefix, unequal words
  // (all earlier words being equal) order two records by themselves.
  uint64_t KeyWord(const uint8_t* view, size_t view_len, size_t word) const {
    // Most words lie wholly inside a case-sensitive span: one load.
    const size_t at = first_start_ + 8 * word;
    if (plain_first_ && at + 8 <= view_len && 8 * word + 8 <= first_length_) {
      uint64_t v;
      std::memcpy(&v, view + at, 8);
      return __builtin_bswap64(v);
    }
    return KeyWordSlow(view, view_len, word);
  }
  // The same for a view followed by at least eight readable bytes: a word
  // that the view or the span cuts short is one load and a mask as well.
  uint64_t KeyWordOfPaddedView(const uint8_t* view, size_t view_len, size_t word) const {
    if (!plain_first_) return KeyWordSlow(view, view_len, word);
    const size_t at = first_start_ + 8 * word;
    if (at >= view_len || 8 * word >= first_length_) return 0;
    uint64_t v;
    std::memcpy(&v, view + at, 8);
    v = __builtin_bswap64(v);
    size_t valid = view_len - at;
    if (first_length_ - 8 * word < valid) valid = first_length_ - 8 * word;
    return valid >= 8 ? v : v & ~(~uint64_t{0} >> (8 * valid));
  }
  // How many words KeyWord can give before the first field's span ends.
  size_t KeyWords() const { return fields_.empty() ? 0 : (fields_.front().length + 7) / 8; }

  // The comparison of records whose first field's spans are known to be
  // equal over their first `known_equal` bytes (zero padded, as KeyWord
  // gives them).
  int CompareAfterKnownEqual(const uint8_t* a, size_t a_len, const uint8_t* b, size_t b_len,
                             size_t known_equal) const;

  // The same for spans known equal over their first `word` key words: the
  // words after them are compared inline while both spans hold them whole.
  int CompareFromWord(const uint8_t* a, size_t a_len, const uint8_t* b, size_t b_len,
                      size_t word) const {
    if (plain_first_) {
      const size_t len = a_len < b_len ? a_len : b_len;
      for (; 8 * word + 8 <= first_length_ && first_start_ + 8 * word + 8 <= len; ++word) {
        const uint64_t x = KeyWord(a, a_len, word);
        const uint64_t y = KeyWord(b, b_len, word);
        if (x != y) return x < y ? -first_sign_ : first_sign_;
      }
    }
    return CompareAfterKnownEqual(a, a_len, b, b_len, 8 * word);
  }

  // The comparison over all fields, without the prefix shortcut.
  int CompareFull(const uint8_t* a, size_t a_len, const uint8_t* b, size_t b_len) const;

  const std::vector<KeyField>& fields() const { return fields_; }
  // -1 when the first field is descending, else 1.
  int first_sign() const { return first_sign_; }

 private:
  // The comparison for records with equal prefixes: the prefix bytes of the
  // first field are known to be equal when both spans are that long.
  int CompareAfterPrefix(const uint8_t* a, size_t a_len, const uint8_t* b, size_t b_len) const;

  uint64_t KeyWordSlow(const uint8_t* view, size_t view_len, size_t word) const;

  std::vector<KeyField> fields_;
  int first_sign_;
  // The first field, for KeyWord's fast path: its start and length, and
  // whether it compares bytes as they are (not case i).
  size_t first_start_ = 0;
  size_t first_length_ = 0;
  bool plain_first_ = false;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_KEY_FIELDS_H_
