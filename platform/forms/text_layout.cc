#include "platform/forms/text_layout.h"

namespace kesto::platform {

std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width < 1) width = 1;
  std::vector<std::string> paragraphs(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      paragraphs.emplace_back();
    } else {
      paragraphs.back() += c;
    }
  }
  for (const std::string& p : paragraphs) {
    std::string_view rest = p;
    if (rest.empty()) {
      lines.emplace_back();
      continue;
    }
    while (!rest.empty()) {
      if (static_cast<int>(rest.size()) <= width) {
        lines.emplace_back(rest);
        break;
      }
      std::size_t cut = rest.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
  }
  return lines;
}

}  // namespace kesto::platform
