#include "kesto/awards/dxcc_file.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/text_file.h"

namespace kesto::awards {
namespace {

constexpr std::string_view kEndOfBlock = "99";
constexpr std::string_view kEndOfList = "999";

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string PadTo(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::int32_t> DateWithPivot(std::string_view yymmdd, int pivot) {
  if (yymmdd.size() != 6 || !AllDigits(yymmdd)) return std::nullopt;
  const int yy = (yymmdd[0] - '0') * 10 + (yymmdd[1] - '0');
  const int mm = (yymmdd[2] - '0') * 10 + (yymmdd[3] - '0');
  const int dd = (yymmdd[4] - '0') * 10 + (yymmdd[5] - '0');
  const int year = yy >= pivot ? 1900 + yy : 2000 + yy;
  return year * 10000 + mm * 100 + dd;
}

// Cuts the qualifier that starts with `mark` out of `item` into `part`.
// False when the mark is there but not followed by a date.
bool CutQualifier(std::string& item, char mark, std::string& part, std::int32_t& date) {
  const size_t at = item.find(mark);
  if (at == std::string::npos) return true;
  part = item.substr(at, 7);
  item.erase(at, 7);
  const auto value = QualifierDate(std::string_view(part).substr(1));
  if (!value) return false;
  date = *value;
  return true;
}

// Reads the items of the file into the tables; the first error ends it.
class Parser {
 public:
  Parser(const std::function<bool(std::string&)>& next_item, std::string* error)
      : next_item_(next_item), error_(error) {}

  bool Run(std::vector<std::string>& names, std::vector<DxccPrefix>& prefixes,
           std::string& prefix_list, std::vector<DupPrefix>& dups) {
    std::string item;
    for (;;) {
      if (!Next(item)) return Fail("the list ends without its end item 999");
      if (item == kEndOfList) break;
      if (item.empty()) return Fail("empty country name");
      if (static_cast<int>(names.size()) == kMaxCountries) {
        return Fail("more than " + std::to_string(kMaxCountries) + " countries");
      }
      std::string name = PadTo(item, kCountryNameWidth);
      std::transform(name.begin(), name.end(), name.begin(), Upper);
      names.push_back(name);
      const int country = static_cast<int>(names.size());
      for (;;) {
        if (!Next(item)) return Fail("the list ends inside the block of " + Where(names));
        if (item == kEndOfBlock) break;
        if (item == kEndOfList) return Fail("999 inside the block of " + Where(names));
        DxccPrefix entry;
        if (!ParsePrefixItem(item, country, entry)) {
          return Fail("bad prefix item \"" + item + "\" of " + Where(names));
        }
        if (static_cast<int>(prefixes.size()) == kMaxPrefixes) {
          return Fail("more than " + std::to_string(kMaxPrefixes) + " prefixes");
        }
        if (entry.starred) {
          if (static_cast<int>(dups.size()) == kMaxDupPrefixes) {
            return Fail("more than " + std::to_string(kMaxDupPrefixes) + " starred prefixes");
          }
          if (++shared_count_[entry.prefix] > kMaxDupChoices) {
            return Fail("starred prefix \"" + item + "\" shared by more than " +
                        std::to_string(kMaxDupChoices) + " countries");
          }
          dups.push_back({entry.prefix, country});
        }
        char number[8];
        std::snprintf(number, sizeof number, "%03d", country);
        prefix_list += '~';
        prefix_list += entry.prefix;
        prefix_list += number;
        prefix_list += entry.upper_part;
        prefix_list += entry.lower_part;
        prefixes.push_back(std::move(entry));
      }
    }
    return true;
  }

 private:
  bool Next(std::string& item) {
    ++item_number_;
    return next_item_(item);
  }

  std::string Where(const std::vector<std::string>& names) const {
    std::string name = names.back();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return "country " + std::to_string(names.size()) + " \"" + name + "\"";
  }

  bool Fail(const std::string& why) {
    if (error_ != nullptr) *error_ = "item " + std::to_string(item_number_) + ": " + why;
    return false;
  }

  // The steps of reading one prefix item: star, ">" part, "<" part, then the
  // prefix cut or padded to 4 characters.
  static bool ParsePrefixItem(std::string item, int country, DxccPrefix& entry) {
    entry.country = country;
    if (item.find('*') != std::string::npos) {
      item.pop_back();  // the star is always the last character
      entry.starred = true;
    }
    if (!CutQualifier(item, '>', entry.lower_part, entry.lower)) return false;
    if (!CutQualifier(item, '<', entry.upper_part, entry.upper)) return false;
    if (item.empty() || entry.lower > entry.upper) return false;
    for (char c : item) {
      if (c == '*' || c == '<' || c == '>' || c == '~' || c == ' ' || c == '\t' || c == '"') {
        return false;
      }
    }
    entry.prefix = PadTo(item, kPrefixWidth);
    return true;
  }

  const std::function<bool(std::string&)>& next_item_;
  std::string* error_;
  long item_number_ = 0;
  std::map<std::string, int> shared_count_;
};

}  // namespace

std::optional<std::int32_t> QualifierDate(std::string_view yymmdd) {
  const auto date = DateWithPivot(yymmdd, 45);
  if (!date) return std::nullopt;
  const int mm = *date / 100 % 100;
  const int dd = *date % 100;
  if (mm < 1 || mm > 12 || dd < 1 || dd > 31) return std::nullopt;
  return date;
}

std::optional<std::int32_t> ContactDate(std::string_view yymmdd) {
  return DateWithPivot(yymmdd, 80);
}

std::optional<DxccFile> DxccFile::Load(std::string_view name, std::string* error) {
  auto reader = platform::TextReader::Open(name);
  if (!reader) {
    if (error != nullptr) *error = std::string(name) + ": no such file";
    return std::nullopt;
  }
  std::string why;
  auto file = Parse([&](std::string& item) { return reader->ReadItem(item); }, &why);
  if (!file && error != nullptr) *error = std::string(name) + ": " + why;
  return file;
}

std::optional<DxccFile> DxccFile::Parse(const std::function<bool(std::string&)>& next_item,
                                        std::string* error) {
  DxccFile file;
  Parser parser(next_item, error);
  if (!parser.Run(file.names_, file.prefixes_, file.prefix_list_, file.dup_prefixes_)) {
    return std::nullopt;
  }
  return file;
}

std::string DxccFile::CountryName(int number) const {
  if (number >= 1 && number <= country_count()) return names_[number - 1];
  return std::string(kCountryNameWidth, '~');
}

std::string_view DxccFile::TrimmedName(int number) const {
  if (number < 1 || number > country_count()) return {};
  std::string_view name = names_[number - 1];
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

int DxccFile::CountryByName(std::string_view qth) const {
  std::string key = PadTo(qth, kCountryNameWidth);
  if (key.find_first_not_of(' ') == std::string::npos) return 0;
  std::transform(key.begin(), key.end(), key.begin(), Upper);
  const int last = std::min(country_count(), kNamedCountries);
  for (int n = 1; n <= last; ++n) {
    if (names_[n - 1] == key) return n;
  }
  return 0;
}

}  // namespace kesto::awards
