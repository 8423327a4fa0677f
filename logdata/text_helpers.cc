#include "logdata/text_helpers.h"

#include <algorithm>

namespace kesto::logdata {
namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string TrimBoth(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string NAMECAS2(std::string_view text) {
  std::string out(text);
  bool in_word = false;
  for (char& c : out) {
    if (IsUpper(c) || IsLower(c)) {
      c = in_word ? ToLower(c) : ToUpper(c);
      in_word = true;
    } else if (c >= '0' && c <= '9') {
      in_word = true;
    } else {
      in_word = false;
    }
  }
  const bool roman = out.ends_with(" Ii") || out.ends_with(" Iii") || out.ends_with(" Iv");
  if (roman && std::count(out.begin(), out.end(), ' ') >= 2) {
    for (std::size_t i = out.rfind(' ') + 1; i < out.size(); ++i) out[i] = ToUpper(out[i]);
  }
  return out;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToUpper(c);
  return out;
}

}  // namespace kesto::logdata
