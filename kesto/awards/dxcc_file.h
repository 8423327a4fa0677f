#ifndef KESTO_AWARDS_DXCC_FILE_H_
#define KESTO_AWARDS_DXCC_FILE_H_

// DXCC.DAT, the DXCC country list: a plain text file of items (an item ends
// at a comma or a line end; a name holding a comma is enclosed in double
// quotes). The file is a sequence of country blocks and an end item:
//
//   country name        at most 30 characters kept; upper-cased on reading
//   prefix item ...     one per prefix of the country (forms below)
//   99                  ends the block
//   ...                 further blocks; countries are numbered 1, 2, ... in
//                       file order
//   999                 ends the list
//
// A prefix item is PREFIX[>yymmdd][<yymmdd][*], the two date qualifiers in
// either order:
//
//   PREFIX     1 to 4 characters; a longer one is cut to 4
//   >yymmdd    the prefix counts only for contacts on or after that date
//   <yymmdd    the prefix counts only for contacts on or before that date
//   *          last character: the prefix is shared by several countries and
//              a contact matched by it needs the operator's choice
//
// In memory the prefixes form PrefixList, one string of fixed patterns in file
// order:  "~" + prefix padded to 4 + country number as 3 digits
//         + "<yymmdd" if given + ">yymmdd" if given
// so Y2>850101<901002 of country 104 is "~Y2  104<901002>850101". Every
// starred prefix also gives an entry (prefix padded to 4, country number) of
// DupPrefixTable, in file order.
//
// Qualifier years 45-99 are 1945-1999 and 00-44 are 2000-2044: DXCC counts
// from 15 November 1945, and the two-digit year must not wrap inside the range
// of real entity dates.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kesto::awards {

inline constexpr int kMaxCountries = 399;    // country slots 1..399
inline constexpr int kNameTableSlots = 400;  // slot 400 holds the totals
inline constexpr int kCountryNameWidth = 30;
inline constexpr int kPrefixWidth = 4;
// The stored table held 50 starred prefixes; the shipped data needs more (a
// long prefix cut to 4 characters is shared by every island it names), so the
// table is larger. Beyond it the file is refused, never overrun.
inline constexpr int kMaxDupPrefixes = 400;
// A contact on a starred prefix is offered the first ten of its countries,
// letters "A" to "J"; a prefix may be shared by more.
inline constexpr int kMaxDupChoices = 10;
inline constexpr int kMaxPrefixes = 100000;  // guards against runaway files

// A date bound as a number yyyymmdd; kNoLowerBound / kNoUpperBound when absent.
inline constexpr std::int32_t kNoLowerBound = 0;
inline constexpr std::int32_t kNoUpperBound = 99999999;

// One prefix item as read.
struct DxccPrefix {
  std::string prefix;                  // exactly 4 characters, space padded
  int country = 0;                     // 1-based country number
  std::string upper_part;              // "<yymmdd" or empty
  std::string lower_part;              // ">yymmdd" or empty
  std::int32_t lower = kNoLowerBound;  // on or after (yyyymmdd)
  std::int32_t upper = kNoUpperBound;  // on or before (yyyymmdd)
  bool starred = false;
};

// One DupPrefixTable entry.
struct DupPrefix {
  std::string prefix;  // 4 characters, space padded
  int country = 0;
};

// One item of the file with where it stood.
struct DxccItem {
  std::string text;
  long line = 0;                // 0: not known
  bool unclosed_quote = false;  // a double quote its line never closed
};

// The tables read from DXCC.DAT.
class DxccFile {
 public:
  // Reads the file named `name` (case of the name not significant). On a
  // missing file or a malformed one, returns nothing and sets *error to a
  // message naming the line.
  static std::optional<DxccFile> Load(std::string_view name, std::string* error);
  // Builds the tables from a source of items (false at end of input).
  static std::optional<DxccFile> Parse(const std::function<bool(DxccItem&)>& next_item,
                                       std::string* error);

  int country_count() const { return static_cast<int>(names_.size()); }
  // Slot text of country `number` (1 to 399): the upper-case name padded to 30
  // characters, or 30 "~" characters for a slot without a country.
  std::string CountryName(int number) const;
  // The name without its padding, as the file gave it but upper case.
  std::string_view TrimmedName(int number) const;
  // Country by name: the first 30 characters of a Qth field, upper-cased,
  // equal to the name of a country (the first one when two share a name); 0
  // when none matches or the text is blank.
  int CountryByName(std::string_view qth) const;
  const std::vector<DxccPrefix>& prefixes() const { return prefixes_; }
  const std::string& prefix_list() const { return prefix_list_; }  // PrefixList
  const std::vector<DupPrefix>& dup_prefixes() const { return dup_prefixes_; }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>()(name);
    }
  };
  std::vector<std::string> names_;  // index 0 = country 1; 30 characters each
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> by_name_;
  std::vector<DxccPrefix> prefixes_;
  std::string prefix_list_;
  std::vector<DupPrefix> dup_prefixes_;
};

// A qualifier date "yymmdd" as yyyymmdd (years 45-99 in the 1900s, 00-44 in
// the 2000s); nothing unless six digits form a calendar-plausible date.
std::optional<std::int32_t> QualifierDate(std::string_view yymmdd);

// A contact date "yymmdd" as yyyymmdd (years 80-99 in the 1900s, 00-79 in the
// 2000s, the log's own rule); nothing unless it is six digits.
std::optional<std::int32_t> ContactDate(std::string_view yymmdd);

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_DXCC_FILE_H_
