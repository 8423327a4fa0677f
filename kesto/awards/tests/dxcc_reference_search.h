/*
 * Finds the country of a call by plain string scanning, as a yardstick for the indexed search. It
 * picks one part of a portable call, tries its first 4, 3, 2 and 1 characters against the encoded
 * list, and takes the first entry whose dates admit the contact. If nothing fits, it drops the
 * text up to the first slash and tries once more.
 */
#ifndef KESTO_AWARDS_TESTS_DXCC_REFERENCE_SEARCH_H_
#define KESTO_AWARDS_TESTS_DXCC_REFERENCE_SEARCH_H_

// The country-by-prefix search done the slow, literal way: every candidate is
// looked for by scanning the encoded PrefixList string from its start, and the
// qualifiers are read from the characters 7 and 14 places after the prefix.
// The indexed search must give the same answers.

#include <string>
#include <string_view>

#include "kesto/awards/dxcc_file.h"
#include "kesto/awards/dxcc_search.h"

namespace kesto::awards::testing {

struct ReferenceResult {
  int country = 0;
  std::string candidate;
  std::string reason;
  std::string call;
};

inline ReferenceResult ReferenceFind(const DxccFile& file, std::string call,
                                     const std::string& yymmdd) {
  // Trailing blanks would change the length comparison below: in "W1AW/KH6  " the right part would
  // count as 5 characters and W1AW would be chosen.
  const std::string& list = file.prefix_list();
  while (!call.empty() && call.back() == ' ') call.pop_back();
  auto pad = [](std::string text) {
    text = text.substr(0, 4);
    text.resize(4, ' ');
    return text;
  };
  auto listed = [&](const std::string& prefix) {
    return list.find("~" + pad(prefix)) != std::string::npos;
  };
  const auto contact = ContactDate(yymmdd);
  bool date_failure = false;
  for (int round = 0; round < 2; ++round) {
    std::string part = call;
    const size_t slash = call.find('/');
    if (slash != std::string::npos) {
      const std::string left = call.substr(0, slash), right = call.substr(slash + 1);
      if (left.size() == right.size()) {
        // Only the part as a whole is looked up, not its shorter beginnings. With OH listed but
        // not OH2, "OH2/VE3" goes to VE3.
        part = listed(left) ? left : right;
      } else {
        const std::string& shorter = left.size() < right.size() ? left : right;
        const std::string& longer = left.size() < right.size() ? right : left;
        part = shorter.size() <= 1 ? longer : shorter;
      }
    }
    const std::string base = pad(part);
    for (int k = 4; k >= 1; --k) {
      const std::string candidate = pad(base.substr(0, k));
      // The tilde ties the match to the start of an entry. Entries are visited in list order, so
      // an earlier country wins when several admit the date.
      for (size_t at = list.find("~" + candidate); at != std::string::npos;
           at = list.find("~" + candidate, at + 1)) {
        const size_t start = at + 1;
        std::int32_t lower = kNoLowerBound, upper = kNoUpperBound;
        for (size_t offset : {size_t{7}, size_t{14}}) {
          if (start + offset >= list.size()) break;
          const char mark = list[start + offset];
          if (mark != '<' && mark != '>') break;
          const auto date = QualifierDate(list.substr(start + offset + 1, 6));
          (mark == '<' ? upper : lower) = date.value_or(0);
        }
        const bool bounded = lower != kNoLowerBound || upper != kNoUpperBound;
        // An unreadable contact date fails any entry with a bound, but still matches one without.
        if (!bounded || (contact && *contact >= lower && *contact <= upper)) {
          return {std::stoi(list.substr(start + 4, 3)), candidate, "", call};
        }
        // This stays set through the second round, so one date failure decides the reason even if
        // the rest of the call is unknown.
        date_failure = true;
      }
    }
    const size_t slash_at = call.find('/');
    if (round == 1 || slash_at == std::string::npos) break;
    // The shortened call is also what the result reports.
    call = call.substr(slash_at + 1);
  }
  return {0, "", date_failure ? "Date check failure " : "Unknown prefix ", call};
}

}  // namespace kesto::awards::testing

#endif  // KESTO_AWARDS_TESTS_DXCC_REFERENCE_SEARCH_H_
