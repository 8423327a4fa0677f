#ifndef KESTO_MAINT_PREFIX_TEXT_H_
#define KESTO_MAINT_PREFIX_TEXT_H_

// The prefixes by which the maintenance run counts a contact as DX: every
// prefix of every country block of DXCC.DAT (file format in
// kesto/awards/dxcc_file.h), without its star and date qualifiers, padded
// to four characters. A contact whose call begins with none of them is US.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kesto::maint {

class PrefixText {
 public:
  // Reads DXCC.DAT (or `name`). A missing file gives no prefixes; a file that
  // ends without its end items gives those read up to its end.
  static PrefixText Load(std::string_view name = "DXCC.DAT");
  // From a list of items as the file holds them (for tests).
  static PrefixText FromItems(const std::vector<std::string>& items);

  // True when `prefix` (1 to 4 characters, padded or not) is one of them.
  bool Has(std::string_view prefix) const;
  // The run's rule: a call with "/" is judged by the shorter part (a part of
  // one character only when the other is no longer; the first part when both
  // are as long); its first 4, 3, 2 and 1 characters are looked for in turn.
  bool IsDx(std::string_view call) const;
  std::size_t size() const { return prefixes_.size(); }

 private:
  void AddItem(std::string_view item);
  std::unordered_set<std::string> prefixes_;  // each 4 characters
};

}  // namespace kesto::maint

#endif  // KESTO_MAINT_PREFIX_TEXT_H_
