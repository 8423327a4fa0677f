#include "platform/forms/list_box.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/terminal/colours.h"
#include "platform/files/file_names.h"
#include "platform/terminal/input_event.h"

namespace kesto::platform {

void ListBox::AddItem(std::string_view item, int index) {
  if (index < 0 || index > ListCount()) index = ListCount();
  items_.insert(items_.begin() + index, std::string(item));
  if (list_index_ >= index) ++list_index_;
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return;
  items_.erase(items_.begin() + index);
  if (list_index_ == index) list_index_ = -1;
  else if (list_index_ > index) --list_index_;
  top_index_ = std::clamp(top_index_, 0, std::max(0, ListCount() - 1));
}

void ListBox::Clear() {
  items_.clear();
  list_index_ = -1;
  top_index_ = 0;
}

const std::string& ListBox::List(int index) const {
  static const std::string empty;
  return index >= 0 && index < ListCount() ? items_[index] : empty;
}

void ListBox::SetList(int index, std::string_view item) {
  if (index >= 0 && index < ListCount()) items_[index] = std::string(item);
}

void ListBox::SetListIndex(int index) {
  list_index_ = index >= 0 && index < ListCount() ? index : -1;
  KeepSelectionVisible();
}

void ListBox::SetTopIndex(int index) { top_index_ = std::clamp(index, 0, std::max(0, ListCount() - 1)); }

void ListBox::KeepSelectionVisible() {
  if (list_index_ < 0) return;
  if (list_index_ < top_index_) top_index_ = list_index_;
  if (list_index_ >= top_index_ + VisibleRows()) top_index_ = list_index_ - VisibleRows() + 1;
}

void ListBox::SelectByOperator(int index) {
  if (ListCount() == 0) return;
  index = std::clamp(index, 0, ListCount() - 1);
  bool changed = index != list_index_;
  list_index_ = index;
  KeepSelectionVisible();
  if (changed) Click();
}

void ListBox::DefaultKey(int key, int) {
  int page = std::max(1, VisibleRows() - 1);
  int at = list_index_ < 0 ? -1 : list_index_;
  switch (key) {
    case key::kUp: SelectByOperator(at < 0 ? 0 : at - 1); break;
    case key::kDown: SelectByOperator(at + 1); break;
    case key::kPageUp: SelectByOperator(at < 0 ? 0 : at - page); break;
    case key::kPageDown: SelectByOperator(at < 0 ? page : at + page); break;
    case key::kHome: SelectByOperator(0); break;
    case key::kEnd: SelectByOperator(ListCount() - 1); break;
    default: break;
  }
}

void ListBox::MouseClick(int row, int, bool double_click) {
  int index = top_index_ + row;
  if (index < 0 || index >= ListCount()) return;
  if (double_click) {
    list_index_ = index;
    if (on_double_click) on_double_click();
    return;
  }
  SelectByOperator(index);
}

void ListBox::Draw(Canvas& canvas, int origin_row, int origin_column, bool) const {
  const Bounds& b = bounds();
  const BoxColours colours = EntryBoxColours(FormBackColour());
  auto bg = static_cast<std::uint8_t>(colours.bg);
  auto fg = static_cast<std::uint8_t>(enabled() ? colours.fg : DrawColour(kDisabledFg));
  int row = origin_row + b.row, col = origin_column + b.column;
  canvas.Fill(row, col, b.height, b.width, ' ', fg, bg);
  for (int i = 0; i < b.height; ++i) {
    int index = top_index_ + i;
    if (index >= ListCount()) break;
    bool selected = index == list_index_;
    auto ifg = selected ? static_cast<std::uint8_t>(DrawColour(kSelectionFg)) : fg;
    auto ibg = selected ? static_cast<std::uint8_t>(DrawColour(kSelectionBg)) : bg;
    if (selected) canvas.Fill(row + i, col, 1, b.width, ' ', ifg, ibg);
    canvas.Text(row + i, col, items_[index], ifg, ibg, b.width);
  }
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::size_t i = 0; i <= name.size(); ++i)
      if (MatchesPattern(name.substr(i), pattern.substr(1))) return true;
    return false;
  }
  if (name.empty()) return false;
  bool same = pattern[0] == '?' || FileNameUpper(pattern[0]) == FileNameUpper(name[0]);
  return same && MatchesPattern(name.substr(1), pattern.substr(1));
}

FileListBox::FileListBox(std::string name, Bounds bounds, std::string pattern)
    : ListBox(Kind::kFileListBox, std::move(name), bounds), pattern_(std::move(pattern)) {
  Refresh();
}

void FileListBox::SetPattern(std::string pattern) {
  pattern_ = std::move(pattern);
  Refresh();
}

void FileListBox::Refresh() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(".")) {
    while (dirent* entry = readdir(dir)) {
      std::string n = entry->d_name;
      struct stat st {};
      if (stat(n.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      // "*.*" on DOS also matches names without an extension.
      bool match = MatchesPattern(n, pattern_) ||
                   (pattern_ == "*.*" && n.find('.') == std::string::npos);
      if (match) names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(FileNameUpper(x)) <
             static_cast<unsigned char>(FileNameUpper(y));
    });
  });
  Clear();
  for (const auto& n : names) AddItem(n);
}

}  // namespace kesto::platform
