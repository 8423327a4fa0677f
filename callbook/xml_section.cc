/*
 * Scans an XML text once, from left to right, and collects the texts of one element's children in
 * a map. The scan keeps a stack of open element names, the depth at which the section was found
 * and a pointer to the child text being filled; tags move these three, and character data passes
 * through the reference and UTF-8 helpers. It stops as soon as the section closes, so what follows
 * is not looked at.
 */
#include "callbook/xml_section.h"

#include <cstdint>
#include <vector>

namespace kesto::callbook {
namespace {

constexpr std::size_t kMaxDepth = 64;

// Expects a Unicode value already checked by CharacterReference, or a named entity's character.
// U+20AC takes the three-byte branch: E2 (E0 | 2), 82 (80 | 02), AC (80 | 2C).
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// A character reference's value ("#65", "#x41"), or 0 when it is none.
char32_t CharacterReference(std::string_view name) {
  if (name.size() < 2 || name[0] != '#') return 0;
  bool hex = name[1] == 'x' || name[1] == 'X';
  std::string_view digits = name.substr(hex ? 2 : 1);
  // Eight digits cannot overflow 32 bits in either base; FFFFFFFF is the largest value.
  if (digits.empty() || digits.size() > 8) return 0;
  char32_t value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return 0;
    }
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
  }
  // 0 stands for "none", so "#0" is refused along with surrogates and values above the Unicode
  // range.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return value;
}

void AppendDecoded(std::string& out, std::string_view text) {
  while (!text.empty()) {
    std::size_t amp = text.find('&');
    out.append(text.substr(0, amp));
    if (amp == std::string_view::npos) return;
    text.remove_prefix(amp);
    // `text` starts at the '&' here, so the limit of 12 below allows names of up to 11 characters,
    // enough for "#x10FFFF"; a semicolon farther off belongs to the ordinary text.
    std::size_t semi = text.find(';');
    std::string_view name =
        semi == std::string_view::npos || semi > 12 ? std::string_view() : text.substr(1, semi - 1);
    char32_t ch = 0;
    if (name == "lt")
      ch = '<';
    else if (name == "gt")
      ch = '>';
    else if (name == "amp")
      ch = '&';
    else if (name == "quot")
      ch = '"';
    else if (name == "apos")
      ch = '\'';
    else
      ch = CharacterReference(name);
    if (ch == 0) {
      out += '&';  // not a reference: kept as it stands
      // Just the '&' is consumed, so a reference right behind it is still found: "&&lt;" becomes
      // "&<".
      text.remove_prefix(1);
    } else {
      AppendUtf8(out, ch);
      text.remove_prefix(semi + 1);
    }
  }
}

std::string_view LocalName(std::string_view name) {
  std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool NameChar(char c) {
  return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '/' && c != '>';
}

}  // namespace

std::optional<XmlFields> ReadXmlSection(std::string_view xml, std::string_view section) {
  std::vector<std::string_view> open;  // the elements open around the scan
  std::size_t section_depth = 0;       // 0: not inside the section
  XmlFields fields;
  // Points into `fields`, which works because a std::map leaves its elements in place when others
  // are added.
  std::string* text = nullptr;  // the child whose text is being read
  std::size_t pos = 0;
  auto skip_to = [&](std::string_view end) {
    std::size_t at = xml.find(end, pos);
    if (at == std::string_view::npos) return false;
    pos = at + end.size();
    return true;
  };
  while (pos < xml.size()) {
    std::size_t lt = xml.find('<', pos);
    std::string_view chars = xml.substr(pos, lt == std::string_view::npos ? xml.npos : lt - pos);
    // Text counts when it is directly in a child: for <a>x<b>y</b>z</a> the stack is one deeper at
    // y, so a gets "xz".
    if (text && open.size() == section_depth + 1) AppendDecoded(*text, chars);
    if (lt == std::string_view::npos) break;
    pos = lt;
    std::string_view rest = xml.substr(pos);
    // Comments and CDATA must be tested before the plain "<!", which would match them too and end
    // at the first '>'.
    if (rest.starts_with("<?")) {
      if (!skip_to("?>")) return std::nullopt;
    } else if (rest.starts_with("<!--")) {
      if (!skip_to("-->")) return std::nullopt;
    } else if (rest.starts_with("<![CDATA[")) {
      std::size_t start = pos + 9;
      if (!skip_to("]]>")) return std::nullopt;
      if (text && open.size() == section_depth + 1) {
        // pos is already behind "]]>", hence the 3. References are not decoded in CDATA, so the
        // content is taken as it stands.
        text->append(xml.substr(start, pos - 3 - start));
      }
    } else if (rest.starts_with("<!")) {
      if (!skip_to(">")) return std::nullopt;
    } else if (rest.starts_with("</")) {
      std::size_t start = pos + 2;
      if (!skip_to(">")) return std::nullopt;
      std::string_view name = xml.substr(start, pos - 1 - start);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r' ||
                               name.back() == '\n')) {
        name.remove_suffix(1);
      }
      if (open.empty() || open.back() != name) return std::nullopt;
      open.pop_back();
      // section_depth counts the section itself: with <r><s> open it is 2, so a stack of 2 after
      // the pop means that a child of s has closed, and 1 that s has.
      if (section_depth != 0 && open.size() == section_depth) text = nullptr;
      if (section_depth != 0 && open.size() < section_depth) return fields;
    } else {
      std::size_t start = pos + 1;
      std::size_t end = start;
      while (end < xml.size() && NameChar(xml[end])) ++end;
      std::string_view name = xml.substr(start, end - start);
      if (name.empty()) return std::nullopt;
      // The rest of the tag, minding quoted attribute values.
      char quote = 0;
      while (end < xml.size() && (quote || xml[end] != '>')) {
        if (quote && xml[end] == quote) {
          quote = 0;
        } else if (!quote && (xml[end] == '"' || xml[end] == '\'')) {
          quote = xml[end];
        }
        ++end;
      }
      if (end >= xml.size()) return std::nullopt;
      bool empty_element = xml[end - 1] == '/';
      pos = end + 1;
      // Tested before the push, so 64 elements may be open and a 65th, even an empty one, ends the
      // scan.
      if (open.size() >= kMaxDepth) return std::nullopt;
      if (section_depth == 0 && LocalName(name) == section) {
        if (empty_element) return fields;
        open.push_back(name);
        section_depth = open.size();
        // Going on would enter the section as its own child, since the stack now has section_depth
        // elements.
        continue;
      }
      if (section_depth != 0 && open.size() == section_depth) {
        // The entry is made before any text is seen, so an empty child is present with "". For a
        // repeated name `text` becomes null and the later text is passed over.
        auto [it, fresh] = fields.try_emplace(std::string(LocalName(name)));
        text = fresh ? &it->second : nullptr;
      }
      if (!empty_element) {
        open.push_back(name);
      } else if (section_depth != 0 && open.size() == section_depth) {
        text = nullptr;
      }
    }
  }
  // The input ran out before the section was found or closed.
  return std::nullopt;
}

}  // namespace kesto::callbook
