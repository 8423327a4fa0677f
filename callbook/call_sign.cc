/*
 * Trims, capitalises and checks a call in one go, so that " ab/1 " becomes "AB/1" and "AB-1"
 * becomes "".
 */
#include "callbook/call_sign.h"

namespace kesto::callbook {

std::string NormalizeCall(std::string_view call) {
  auto blank = [](char c) { return c == ' ' || c == '\0' || c == '\t'; };
  while (!call.empty() && blank(call.front())) call.remove_prefix(1);
  while (!call.empty() && blank(call.back())) call.remove_suffix(1);
  // Measured after trimming, so blank padding does not count towards the 16.
  if (call.empty() || call.size() > 16) return "";
  std::string out;
  for (char c : call) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
    if (!ok) return "";
    out += c;
  }
  return out;
}

}  // namespace kesto::callbook
