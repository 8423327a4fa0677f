#ifndef KESTO_AWARDS_DXCC_SEARCH_H_
#define KESTO_AWARDS_DXCC_SEARCH_H_

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kesto/awards/dxcc_file.h"

namespace kesto::awards {

using PrefixKey = std::array<char, kPrefixWidth>;  // 4 characters, space padded

inline constexpr std::string_view kDateCheckFailure = "Date check failure ";
inline constexpr std::string_view kUnknownPrefix = "Unknown prefix ";

// The outcome of the country-by-prefix search.
struct DxccMatch {
  int country = 0;          // 0: not placed
  PrefixKey candidate{};    // the candidate that matched (when placed)
  std::string_view reason;  // kDateCheckFailure or kUnknownPrefix (when not placed)
  std::string_view call;    // the call as last searched: after the first "/" when the
                            // second round ran
};

// The country-by-prefix search over the prefixes of a DxccFile. Occurrences of
// a candidate are indexed by prefix, so a look-up costs a few hash probes
// while giving the same first match as a scan of PrefixList in list order.
class DxccSearch {
 public:
  // REQUIRES: `file` outlives the search.
  explicit DxccSearch(const DxccFile& file);

  // Country of `call` (trailing blanks ignored) for a contact on `yymmdd`. The
  // part of a call with "/" is chosen as the log does: equal lengths take the
  // first part when it is a listed prefix, else the second; otherwise the
  // shorter, unless it has fewer than two characters. Candidates are 4 to 1
  // characters long; without a match a call with "/" is searched once more
  // from after its first "/".
  DxccMatch Find(std::string_view call, std::string_view yymmdd) const;

  // The countries of DupPrefixTable entries for `prefix`, in table order;
  // empty when the prefix is not starred.
  std::span<const int> SharedCountries(const PrefixKey& prefix) const;

  // True when `prefix` occurs in PrefixList (any country, any dates).
  bool Listed(const PrefixKey& prefix) const { return Lookup(prefix) != nullptr; }

  static PrefixKey Key(std::string_view text);  // first 4 characters, space padded

 private:
  struct Entry {
    std::int32_t lower;
    std::int32_t upper;
    int country;
  };
  struct Slot {
    std::uint32_t key = 0;
    std::uint32_t first = 0;      // into entries_
    std::uint32_t count = 0;      // 0: empty slot
    std::uint32_t dup_first = 0;  // into dup_countries_
    std::uint32_t dup_count = 0;
  };

  static std::uint32_t Pack(const PrefixKey& key);
  const Slot* Lookup(const PrefixKey& key) const;
  Slot& Insert(std::uint32_t packed);
  PrefixKey SearchBase(std::string_view call) const;

  std::vector<Entry> entries_;      // grouped by prefix, list order inside a group
  std::vector<int> dup_countries_;  // grouped by prefix, table order inside a group
  std::vector<Slot> slots_;         // open addressing, size a power of two
  std::uint32_t mask_ = 0;
};

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_DXCC_SEARCH_H_
