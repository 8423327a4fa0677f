/*
 * Orders records by cutting each key field out of a record view and comparing the pieces as
 * unsigned bytes. Span clips a field to the view, CompareSpans compares two clipped pieces, and
 * the comparison methods flip the sign for a descending field. Prefix and KeyWordSlow pack bytes
 * of the first field into integers, so many comparisons are settled without touching the records.
 * When those integers tie, CompareAfterKnownEqual resumes behind the matched bytes and goes on to
 * the later fields. The integers are not inverted for descending order: whoever compares them must
 * apply first_sign_.
 */
#include "klaven/key_fields.h"

#include <algorithm>

namespace kesto::klaven {
namespace {

constexpr size_t kPrefixBytes = 16;

// Puts s[0] in the top bits, so integer order equals byte order; the swap presumes a little-endian
// host. memcpy allows an unaligned s.
inline uint64_t LoadBigEndian(const uint8_t* s) {
  uint64_t v;
  std::memcpy(&v, s, 8);
  return __builtin_bswap64(v);
}

inline uint8_t Fold(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

// The span of a field within a view of `len` bytes.
inline void Span(const KeyField& f, size_t len, size_t* from, size_t* n) {
  // A field behind the view's end becomes an empty span at len, keeping the pointer in bounds.
  // With start 10, length 5 and len 12 the span is 2 bytes.
  if (f.start >= len) {
    *from = len;
    *n = 0;
    return;
  }
  *from = f.start;
  *n = std::min(f.length, len - f.start);
}

int CompareSpans(const uint8_t* a, size_t an, const uint8_t* b, size_t bn, bool fold) {
  size_t n = std::min(an, bn);
  if (!fold) {
    if (n != 0) {
      int r = std::memcmp(a, b, n);
      if (r != 0) return r;
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      int r = static_cast<int>(Fold(a[i])) - static_cast<int>(Fold(b[i]));
      if (r != 0) return r;
    }
  }
  return (an < bn) ? -1 : (an > bn ? 1 : 0);
}

}  // namespace

KeyComparer::KeyComparer(std::vector<KeyField> fields)
    : fields_(std::move(fields)),
      first_sign_(!fields_.empty() && fields_.front().descending ? -1 : 1) {
  // Without fields plain_first_ stays false, which sends KeyWord to the slow path and its 0.
  if (!fields_.empty()) {
    first_start_ = fields_.front().start;
    first_length_ = fields_.front().length;
    plain_first_ = !fields_.front().fold_case;
  }
}

KeyPrefix KeyComparer::Prefix(const uint8_t* view, size_t view_len) const {
  KeyPrefix p{0, 0};
  if (fields_.empty()) return p;
  const KeyField& f = fields_.front();
  size_t from, n;
  Span(f, view_len, &from, &n);
  const uint8_t* s = view + from;
  if (!f.fold_case && n >= kPrefixBytes) {
    p.hi = LoadBigEndian(s);
    p.lo = LoadBigEndian(s + 8);
    return p;
  }
  // Short or folded spans are packed byte by byte: "AB" gives hi = 0x4142000000000000 and lo = 0.
  if (n > kPrefixBytes) n = kPrefixBytes;
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = f.fold_case ? Fold(s[i]) : s[i];
    if (i < 8) {
      p.hi |= static_cast<uint64_t>(c) << (56 - 8 * i);
    } else {
      p.lo |= static_cast<uint64_t>(c) << (56 - 8 * (i - 8));
    }
  }
  return p;
}

uint64_t KeyComparer::KeyWordSlow(const uint8_t* view, size_t view_len, size_t word) const {
  if (fields_.empty()) return 0;
  const KeyField& f = fields_.front();
  size_t from, n;
  Span(f, view_len, &from, &n);
  const size_t skip = 8 * word;
  if (skip >= n) return 0;
  const uint8_t* s = view + from + skip;
  n -= skip;
  if (!f.fold_case && n >= 8) return LoadBigEndian(s);
  if (n > 8) n = 8;
  uint64_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = f.fold_case ? Fold(s[i]) : s[i];
    w |= static_cast<uint64_t>(c) << (56 - 8 * i);
  }
  return w;
}

int KeyComparer::CompareAfterPrefix(const uint8_t* a, size_t a_len, const uint8_t* b,
                                    size_t b_len) const {
  return CompareAfterKnownEqual(a, a_len, b, b_len, kPrefixBytes);
}

int KeyComparer::CompareAfterKnownEqual(const uint8_t* a, size_t a_len, const uint8_t* b,
                                        size_t b_len, size_t known_equal) const {
  if (fields_.empty()) return 0;
  const KeyField& f = fields_.front();
  size_t af, an, bf, bn;
  Span(f, a_len, &af, &an);
  Span(f, b_len, &bf, &bn);
  // Zero padded bytes are equal too: only what both spans hold is skipped.
  const size_t skip = std::min({known_equal, an, bn});
  // Equal words can hide a difference in length: "AB" and "AB\0" pad to the same prefix. Here skip
  // is 2, and the remaining lengths 0 and 1 put "AB" first in ascending order.
  int r = CompareSpans(a + af + skip, an - skip, b + bf + skip, bn - skip, f.fold_case);
  if (r != 0) return f.descending ? -r : r;
  for (size_t i = 1; i < fields_.size(); ++i) {
    const KeyField& g = fields_[i];
    Span(g, a_len, &af, &an);
    Span(g, b_len, &bf, &bn);
    r = CompareSpans(a + af, an, b + bf, bn, g.fold_case);
    if (r != 0) return g.descending ? -r : r;
  }
  return 0;
}

int KeyComparer::CompareFull(const uint8_t* a, size_t a_len, const uint8_t* b, size_t b_len) const {
  for (const KeyField& f : fields_) {
    size_t af, an, bf, bn;
    Span(f, a_len, &af, &an);
    Span(f, b_len, &bf, &bn);
    int r = CompareSpans(a + af, an, b + bf, bn, f.fold_case);
    if (r != 0) return f.descending ? -r : r;
  }
  return 0;
}

}  // namespace kesto::klaven
