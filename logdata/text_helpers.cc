/*
 * Applies the text rules byte by byte, with letters and their case taken from code page 437
 * lookups and not from the locale. TrimRight, TrimLeft and UpToNul return views into the caller's
 * text, which must outlive them; the functions that return a string make a copy.
 */
#include "logdata/text_helpers.h"

#include <algorithm>
#include <cstdint>

#include "platform/terminal/cp437_letters.h"

namespace kesto::logdata {
namespace {

// Code page 437 letters count as letters, so "jürgen" becomes "Jürgen".
bool IsLetter(char c) { return platform::Cp437IsLetter(static_cast<std::uint8_t>(c)); }
// char may be signed, so a byte such as 81 is cast to its unsigned value before the lookup.
char ToUpper(char c) {
  return static_cast<char>(platform::Cp437ToUpper(static_cast<std::uint8_t>(c)));
}
char ToLower(char c) {
  return static_cast<char>(platform::Cp437ToLower(static_cast<std::uint8_t>(c)));
}

}  // namespace

std::string TrimBoth(std::string_view text) { return std::string(TrimLeft(TrimRight(text))); }

std::string_view TrimRight(std::string_view text) {
  // When there is nothing but spaces the search gives npos, and npos + 1 wraps to 0, which yields
  // an empty view.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string_view TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::string PadToWidth(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

std::string NAMECAS2(std::string_view text) {
  std::string out(text);
  bool in_word = false;
  for (char& c : out) {
    if (IsLetter(c)) {
      c = in_word ? ToLower(c) : ToUpper(c);
      in_word = true;
    } else if (c >= '0' && c <= '9') {
      // A digit also opens a word, so the letters after it become lower case.
      in_word = true;
    } else {
      in_word = false;
    }
  }
  // The loop has already lowered the numeral's later letters, so it is looked for as Ii, Iii or
  // Iv. Spaces are counted over the whole text, next to each other or not.
  const bool roman = out.ends_with(" Ii") || out.ends_with(" Iii") || out.ends_with(" Iv");
  if (roman && std::count(out.begin(), out.end(), ' ') >= 2) {
    for (std::size_t i = out.rfind(' ') + 1; i < out.size(); ++i) out[i] = ToUpper(out[i]);
  }
  return out;
}

char UpperCaseChar(char c) { return ToUpper(c); }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToUpper(c);
  return out;
}

}  // namespace kesto::logdata
