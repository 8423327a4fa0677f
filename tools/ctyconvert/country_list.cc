/*
 * Builds the country blocks of DXCC.DAT from the parsed entities and turns them into text.
 * BuildCountryList picks the entities, lets a Builder settle who owns which prefix, then checks
 * the result against the limits of the file. Ownership is kept both by entity and by prefix, and a
 * prefix with several owners ends up starred. The countries point into the entity vector, which
 * must outlive them and stay unchanged.
 */
#include "tools/ctyconvert/country_list.h"

#include <algorithm>
#include <map>
#include <set>

#include "kesto/awards/dxcc_file.h"
#include "logdata/text_helpers.h"

namespace kesto::ctyconvert {
namespace {

constexpr size_t kNameWidth = awards::kCountryNameWidth;
constexpr size_t kPrefixWidth = awards::kPrefixWidth;
const std::string kUsaPrimary = "K";

// The prefix an entity of exact calls only stands for: its primary prefix
// without the "/x" tag, or without the letters after its last digit.
std::string DerivedPrefix(const std::string& primary) {
  const size_t slash = primary.find('/');
  if (slash != std::string::npos) return primary.substr(0, slash);
  const size_t digit = primary.find_last_of("0123456789");
  // "4U1ITU" gives "4U1". A digit in front does not count: "3Y" comes back whole, where cutting
  // after the digit would leave "3".
  if (digit != std::string::npos && digit > 0) return primary.substr(0, digit + 1);
  return primary;
}

// Shortens only a name that is too long: "Tristan da Cunha & Gough Islands" (32 characters)
// becomes "Tristan da Cunha & Gough Is." (28). What is still too long is cut, and blanks left at
// the end go.
std::string ShortName(const std::string& name) {
  std::string out = name;
  if (out.size() > kNameWidth) {
    const size_t at = out.rfind(" Islands");
    if (at != std::string::npos) out.replace(at, 8, " Is.");
  }
  if (out.size() > kNameWidth) out.resize(kNameWidth);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Upper(std::string_view text) { return logdata::UpperCase(text); }

bool StartsWith(const std::string& text, const std::string& head) {
  return text.size() > head.size() && text.compare(0, head.size(), head) == 0;
}

// Settles the prefixes in three steps that must run in this order: Collect, AddOwnersOfCalls,
// Emit. Entities are known by their index in entities_, which is declared before own_ because own_
// takes its size from it.
class Builder {
 public:
  explicit Builder(std::vector<const CtyEntity*> entities)
      : entities_(std::move(entities)), own_(entities_.size()) {}

  void Collect() {
    for (size_t e = 0; e < entities_.size(); ++e) {
      const CtyEntity& entity = *entities_[e];
      for (const std::string& prefix : entity.prefixes) {
        const std::string cut = prefix.substr(0, kPrefixWidth);
        Own(e, cut);
        // A prefix that had to be cut is not genuine: "RI1AN" is owned as "RI1A", but no entity
        // holds "RI1A" itself unless another lists it uncut.
        if (prefix.size() <= kPrefixWidth) genuine_.insert(cut);
      }
      if (entity.prefixes.empty()) {
        const std::string derived = DerivedPrefix(entity.primary).substr(0, kPrefixWidth);
        Own(e, derived);
        derived_.insert(derived);
      }
    }
  }

  // Gives prefixes that no entity really holds to the owners of their calls.
  void AddOwnersOfCalls() {
    std::vector<std::string> keys;
    for (const auto& [prefix, owners] : owners_) {
      if (!genuine_.count(prefix)) keys.push_back(prefix);
    }
    for (const std::string& prefix : keys) {
      // With "R" held by European Russia, "RI1A" tries "RI1", "RI" and "R", so European Russia
      // becomes a second owner and the prefix is starred in both countries.
      const std::string parent = LongestShorter(prefix, genuine_);
      if (!parent.empty()) {
        const std::vector<size_t> parents = owners_[parent];
        for (size_t e : parents) Own(e, prefix);
        continue;
      }
      // A cut prefix with nothing shorter above it stays with the owners it has.
      if (!derived_.count(prefix)) continue;
      // Nothing shorter holds the entity's calls, but longer prefixes of other
      // entities catch them first ("JD" under "JD1"): share those.
      const std::vector<size_t> derived_owners = owners_[prefix];
      for (const std::string& longer : genuine_) {
        if (!StartsWith(longer, prefix)) continue;
        for (size_t e : derived_owners) Own(e, longer);
      }
    }
  }

  void Emit(std::vector<Country>& countries) {
    std::set<std::string> all;
    // Cut and derived prefixes count here too, unlike in genuine_, because they are also written
    // to the list.
    for (const auto& [prefix, owners] : owners_) all.insert(prefix);
    for (size_t e = 0; e < entities_.size(); ++e) {
      Country country;
      country.entity = entities_[e];
      country.name = ShortName(entities_[e]->name);
      for (const std::string& prefix : own_[e]) {
        const auto& owners = owners_[prefix];
        const bool shared = owners.size() > 1;
        // "VE2" goes when Canada alone owns both it and "VE". The shortest prefix of such a chain
        // has no parent with the same owner and stays, so this never takes an entity's last
        // prefix.
        if (!shared) {
          const std::string parent = LongestShorter(prefix, all);
          if (!parent.empty() && owners_[parent] == owners) continue;  // adds nothing
        }
        country.prefixes.push_back(prefix);
        country.starred.push_back(shared);
      }
      countries.push_back(std::move(country));
    }
  }

 private:
  // Keeps own_ and owners_ in step. A repeated claim is ignored, as when two long prefixes of an
  // entity are cut to the same text; otherwise an entity could count twice and star its own
  // prefix.
  void Own(size_t e, const std::string& prefix) {
    auto& list = own_[e];
    if (std::find(list.begin(), list.end(), prefix) != list.end()) return;
    list.push_back(prefix);
    auto& owners = owners_[prefix];
    // Later steps can add a lower index: "4U1" belongs to ITU HQ first and then to Italy, which
    // stands earlier in the file, so the place is searched for.
    owners.insert(std::upper_bound(owners.begin(), owners.end(), e), e);
  }

  static std::string LongestShorter(const std::string& prefix, const std::set<std::string>& set) {
    // For an empty prefix, size() - 1 below would wrap round to a huge number.
    if (prefix.size() < 2) return {};
    for (size_t k = prefix.size() - 1; k >= 1; --k) {
      const std::string head = prefix.substr(0, k);
      if (set.count(head)) return head;
    }
    return {};
  }

  std::vector<const CtyEntity*> entities_;
  std::vector<std::vector<std::string>> own_;          // per entity, file order
  std::map<std::string, std::vector<size_t>> owners_;  // entity indexes, ascending
  std::set<std::string> genuine_;                      // prefixes some entity holds uncut
  std::set<std::string> derived_;                      // prefixes made for entities of exact calls
};

}  // namespace

// Entities marked as non-DXCC are passed over even when the primary prefix matches, so the result
// can be nullptr for a prefix the file does list.
const CtyEntity* FindEntity(const std::vector<CtyEntity>& entities, const std::string& primary) {
  for (const CtyEntity& entity : entities) {
    if (entity.dxcc && entity.primary == primary) return &entity;
  }
  return nullptr;
}

bool BuildCountryList(const std::vector<CtyEntity>& entities, std::vector<Country>& countries,
                      std::string* error) {
  std::vector<const CtyEntity*> chosen;
  for (const CtyEntity& entity : entities) {
    // An entity left out here claims no prefix, so it can neither star a prefix nor become the
    // parent of one.
    if (entity.dxcc && entity.primary != kUsaPrimary) chosen.push_back(&entity);
  }
  Builder builder(chosen);
  builder.Collect();
  builder.AddOwnersOfCalls();
  countries.clear();
  builder.Emit(countries);

  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (countries.size() > static_cast<size_t>(awards::kMaxCountries)) {
    return fail(std::to_string(countries.size()) + " countries, more than the list holds");
  }
  // Compared after shortening and without regard to case, so two long names that become alike when
  // cut are refused as well.
  std::set<std::string> names;
  for (const Country& country : countries) {
    // DxccDatText puts quotes round a name with a comma and has no way to write a quote inside it.
    if (country.name.find('"') != std::string::npos) return fail("name with a quote");
    if (!names.insert(Upper(country.name)).second) {
      return fail("two countries named \"" + country.name + "\"");
    }
  }
  return true;
}

// Each block is the name, one prefix a line and a closing 99; 999 ends the list, and is all that
// is written when there are no countries.
std::string DxccDatText(const std::vector<Country>& countries) {
  std::string text;
  for (const Country& country : countries) {
    if (country.name.find(',') != std::string::npos) {
      text += '"' + country.name + "\"\n";
    } else {
      text += country.name + '\n';
    }
    for (size_t i = 0; i < country.prefixes.size(); ++i) {
      text += country.prefixes[i];
      if (country.starred[i]) text += '*';
      text += '\n';
    }
    text += "99\n";
  }
  text += "999\n";
  return text;
}

}  // namespace kesto::ctyconvert
