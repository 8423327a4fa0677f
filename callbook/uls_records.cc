/*
 * Turns one line of an EN, HD or AM file into its record without copying the field text. The three
 * parsers take the same path: the line is split into views, the common checks fill in the
 * identifier and the call sign, and the remaining fields are trimmed into the record. Nothing is
 * kept between calls.
 */
#include "callbook/uls_records.h"

#include <array>
#include <cstddef>

namespace kesto::callbook {
namespace {

// Field positions (from 1) of the published layouts.
constexpr int kUsi = 2;
constexpr int kCall = 5;
constexpr int kEnEntityType = 6;
constexpr int kEnEntityName = 8;
constexpr int kEnFirstName = 9;
constexpr int kEnLastName = 11;
constexpr int kEnStreet = 16;
constexpr int kEnCity = 17;
constexpr int kEnState = 18;
constexpr int kEnZip = 19;
constexpr int kEnPoBox = 20;
constexpr int kHdStatus = 6;
constexpr int kAmClass = 6;

// Must be no less than the highest position above, now kEnPoBox, since the parsers index `at` by
// those positions without a range test.
constexpr int kMaxRead = 20;

// The first fields of a line, split at "|"; `count` is the number of fields
// of the whole line.
struct Fields {
  std::array<std::string_view, kMaxRead + 1> at{};  // at[1] is the first field
  int count = 0;
};

Fields Split(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  Fields f;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = line.find('|', start);
    std::string_view field =
        line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    // Counting goes on past kMaxRead, so longer layouts get their true count. An empty line has
    // one empty field, and "HD|1|" has three, the last one empty.
    ++f.count;
    if (f.count <= kMaxRead) f.at[f.count] = field;
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return f;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The common checks: record type, enough fields, a unique system identifier
// of 1 to 9 digits, a call sign of 1 to 10 characters without blanks.
std::string Check(const Fields& f, std::string_view type, int needed, std::uint32_t& usi,
                  std::string_view& call) {
  if (f.at[1] != type) return "record type not " + std::string(type);
  if (f.count < needed) {
    return std::to_string(f.count) + " fields, at least " + std::to_string(needed) + " expected";
  }
  std::string_view id = f.at[kUsi];
  // Nine digits reach at most 999999999, which fits 32 bits; a tenth could overflow the sum below.
  if (id.empty() || id.size() > 9) return "bad unique system identifier";
  // The number is built in the caller's record, so a line refused further down has already changed
  // it.
  usi = 0;
  for (char c : id) {
    if (c < '0' || c > '9') return "bad unique system identifier";
    usi = usi * 10 + static_cast<std::uint32_t>(c - '0');
  }
  call = Trim(f.at[kCall]);
  if (call.empty() || call.size() > 10) return "bad call sign";
  for (char c : call) {
    // Bytes above '~' fail whether char is signed or not: negative values are below the blank,
    // positive ones above '~'.
    if (c <= ' ' || c > '~') return "bad call sign";
  }
  return "";
}

char FirstOf(std::string_view field) {
  field = Trim(field);
  // A blank field gives the same ' ' that HdRecord and AmRecord start with.
  return field.empty() ? ' ' : field.front();
}

}  // namespace

std::string ParseEn(std::string_view line, EnRecord& out) {
  Fields f = Split(line);
  std::string error = Check(f, "EN", kEnPoBox, out.usi, out.call);
  if (!error.empty()) return error;
  out.entity_type = Trim(f.at[kEnEntityType]);
  out.entity_name = Trim(f.at[kEnEntityName]);
  out.first_name = Trim(f.at[kEnFirstName]);
  out.last_name = Trim(f.at[kEnLastName]);
  out.street = Trim(f.at[kEnStreet]);
  out.city = Trim(f.at[kEnCity]);
  out.state = Trim(f.at[kEnState]);
  out.zip = Trim(f.at[kEnZip]);
  out.po_box = Trim(f.at[kEnPoBox]);
  return "";
}

std::string ParseHd(std::string_view line, HdRecord& out) {
  Fields f = Split(line);
  std::string error = Check(f, "HD", kHdStatus, out.usi, out.call);
  if (!error.empty()) return error;
  out.status = FirstOf(f.at[kHdStatus]);
  return "";
}

std::string ParseAm(std::string_view line, AmRecord& out) {
  Fields f = Split(line);
  std::string error = Check(f, "AM", kAmClass, out.usi, out.call);
  if (!error.empty()) return error;
  out.operator_class = FirstOf(f.at[kAmClass]);
  return "";
}

}  // namespace kesto::callbook
