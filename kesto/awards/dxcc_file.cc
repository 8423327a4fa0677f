/*
 * Reads the country file into tables and looks countries up by number or by name. Load wraps a
 * text reader as a source of items and hands it to Parse, where a Parser walks them: a country
 * name, its prefix items, 99, the next name, and so on until 999. A country's number is its place
 * in the file, counted from 1, and the prefixes and the name index refer to it. The first bad item
 * stops the walk, and no partly filled tables are handed out.
 */
#include "kesto/awards/dxcc_file.h"

#include <algorithm>
#include <cstdio>

#include "logdata/text_helpers.h"
#include "platform/files/text_file.h"

namespace kesto::awards {
namespace {

constexpr std::string_view kEndOfBlock = "99";
constexpr std::string_view kEndOfList = "999";

// Gives a text of exactly `width` characters: with width 4, "G" becomes "G" and three blanks, and
// "ABCDE" becomes "ABCD".
std::string PadTo(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// True for an empty text as well, so DateWithPivot tests the length first.
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Years from the pivot up belong to the 1900s, lower ones to the 2000s. The result is one number
// that compares in date order: "991231" with pivot 45 gives 19991231. Only the six digits are
// checked here, not the month or the day.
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
  // An absent qualifier is no error: part and date keep the values they came with.
  if (at == std::string::npos) return true;
  // The mark and six digits make 7 characters. From "XX>600101<911231" the mark ">" cuts out
  // ">600101", which leaves "XX<911231" and the date 19600101. A shorter rest fails as a date.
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
  Parser(const std::function<bool(DxccItem&)>& next_item, std::string* error)
      : next_item_(next_item), error_(error) {}

  bool Run(std::vector<std::string>& names, std::vector<DxccPrefix>& prefixes,
           std::string& prefix_list, std::vector<DupPrefix>& dups) {
    std::string item;
    for (;;) {
      if (!Next(item)) return Fail("the list ends without its end item 999");
      if (item == kEndOfList) break;
      if (item.empty()) return Fail("empty country name");
      // Tested before the name is added, so exactly kMaxCountries names are accepted. The limits
      // on prefixes and starred prefixes work the same way.
      if (static_cast<int>(names.size()) == kMaxCountries) {
        return Fail("more than " + std::to_string(kMaxCountries) + " countries");
      }
      // Stored padded and in upper case, the form in which CountryByName builds its key. Change
      // both together, or names will no longer be found.
      std::string name = PadTo(item, kCountryNameWidth);
      name = logdata::UpperCase(name);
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
        // A starred prefix goes into both tables: here with its country number, and below among
        // all the prefixes.
        if (entry.starred) {
          if (static_cast<int>(dups.size()) == kMaxDupPrefixes) {
            return Fail("more than " + std::to_string(kMaxDupPrefixes) + " starred prefixes");
          }
          dups.push_back({entry.prefix, country});
        }
        // Each prefix becomes one entry of a single string: "~", the padded prefix, the country
        // number and then the qualifiers, upper part first. "XX>600101<911231" of country 12 gives
        // "~XX  012<911231>600101". The "~" marks where an entry starts, which is why
        // ParsePrefixItem refuses it inside a prefix.
        char number[8];
        std::snprintf(number, sizeof number, "%03d", country);
        prefix_list += '~';
        prefix_list += entry.prefix;
        prefix_list += number;
        prefix_list += entry.upper_part;
        prefix_list += entry.lower_part;
        // The move has to come last, as the lines above still read the texts of entry.
        prefixes.push_back(std::move(entry));
      }
    }
    return true;
  }

 private:
  // The next item; false at the end of input. An unclosed quote is an
  // error of its own: the rest of its line would be taken as a name.
  bool Next(std::string& item) {
    ++item_number_;
    DxccItem next;
    const bool more = next_item_(next);
    if (next.line > 0) line_ = next.line;  // at the end: the last line
    if (!more) return false;
    item = std::move(next.text);
    // Reported as if the input had ended, with the flag set, so that Fail names the open quote in
    // place of the caller's reason.
    if (next.unclosed_quote) {
      unclosed_ = true;
      return false;
    }
    return true;
  }

  std::string Where(const std::vector<std::string>& names) const {
    std::string name = names.back();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return "country " + std::to_string(names.size()) + " \"" + name + "\"";
  }

  // Returns false in each case, so callers can return its result directly. A source that gives no
  // line numbers gets the number of the item instead.
  bool Fail(const std::string& why) {
    if (error_ == nullptr) return false;
    *error_ = line_ > 0 ? "line " + std::to_string(line_) : "item " + std::to_string(item_number_);
    *error_ += ": ";
    *error_ += unclosed_ ? std::string("a double quote that is never closed") : why;
    return false;
  }

  // The steps of reading one prefix item: star, ">" part, "<" part, then the
  // prefix cut or padded to 4 characters.
  static bool ParsePrefixItem(std::string item, int country, DxccPrefix& entry) {
    entry.country = country;
    if (item.find('*') != std::string::npos) {
      // When the star stands elsewhere, as in "A*B", this removes the "B" and leaves "A*", which
      // the character check below then refuses.
      item.pop_back();  // the star is always the last character
      entry.starred = true;
    }
    if (!CutQualifier(item, '>', entry.lower_part, entry.lower)) return false;
    if (!CutQualifier(item, '<', entry.upper_part, entry.upper)) return false;
    // Refuses an item that is nothing but qualifiers, and a range that runs backwards, such as
    // ">911231<600101".
    if (item.empty() || entry.lower > entry.upper) return false;
    // CutQualifier takes out only the first of each mark, so a second ">" or "<" is still in the
    // item and is caught here.
    for (char c : item) {
      if (c == '*' || c == '<' || c == '>' || c == '~' || c == ' ' || c == '\t' || c == '"') {
        return false;
      }
    }
    entry.prefix = PadTo(item, kPrefixWidth);
    return true;
  }

  // Held by reference, so the function must outlive the parser. Parse keeps to this by using the
  // parser only within its own call.
  const std::function<bool(DxccItem&)>& next_item_;
  std::string* error_;
  long item_number_ = 0;
  long line_ = 0;
  bool unclosed_ = false;
};

}  // namespace

// "450101" is 1945 and "440101" is 2044. Month and day are checked separately, not against each
// other, so the 31st passes in any month.
std::optional<std::int32_t> QualifierDate(std::string_view yymmdd) {
  const auto date = DateWithPivot(yymmdd, 45);
  if (!date) return std::nullopt;
  const int mm = *date / 100 % 100;
  const int dd = *date % 100;
  if (mm < 1 || mm > 12 || dd < 1 || dd > 31) return std::nullopt;
  return date;
}

// The pivot differs from that of the qualifiers: here "80" is 1980 and "79" is 2079.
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
  auto file = Parse(
      [&](DxccItem& item) {
        const bool more = reader->ReadItem(item.text);
        item.line = std::max(1L, reader->item_line());
        item.unclosed_quote = more && reader->item_unclosed();
        return more;
      },
      &why);
  if (!file && error != nullptr) *error = std::string(name) + ": " + why;
  return file;
}

std::optional<DxccFile> DxccFile::Parse(const std::function<bool(DxccItem&)>& next_item,
                                        std::string* error) {
  DxccFile file;
  Parser parser(next_item, error);
  if (!parser.Run(file.names_, file.prefixes_, file.prefix_list_, file.dup_prefixes_)) {
    return std::nullopt;
  }
  // Index 0 is country 1. If two countries bear the same name, emplace keeps the lower number.
  for (size_t i = 0; i < file.names_.size(); ++i)
    file.by_name_.emplace(file.names_[i], static_cast<int>(i) + 1);
  return file;
}

std::string DxccFile::CountryName(int number) const {
  if (number >= 1 && number <= country_count()) return names_[number - 1];
  // An unknown number still gives a text of the full width, so callers that cut or align names
  // need no special case.
  return std::string(kCountryNameWidth, '~');
}

// The view points into this object's own table, so it must not be used after the DxccFile is gone.
// An unknown number gives an empty view.
std::string_view DxccFile::TrimmedName(int number) const {
  if (number < 1 || number > country_count()) return {};
  std::string_view name = names_[number - 1];
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

int DxccFile::CountryByName(std::string_view qth) const {
  // Every contact with a location asks, so the key is built without a heap
  // allocation.
  char key[kCountryNameWidth];
  bool blank = true;
  for (int i = 0; i < kCountryNameWidth; ++i) {
    // A short location is filled with blanks and a long one is cut, to match the stored names. A
    // blank location returns 0 before the search, the same answer as for an unknown name.
    key[i] = i < static_cast<int>(qth.size()) ? logdata::UpperCaseChar(qth[i]) : ' ';
    blank = blank && key[i] == ' ';
  }
  if (blank) return 0;
  const auto found = by_name_.find(std::string_view(key, kCountryNameWidth));
  return found == by_name_.end() ? 0 : found->second;
}

}  // namespace kesto::awards
