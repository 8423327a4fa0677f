#ifndef KESTO_PLATFORM_LIST_BOX_H_
#define KESTO_PLATFORM_LIST_BOX_H_

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace kesto::platform {

// A list of text items, one per row, with one selected position. The arrows,
// PgUp/PgDn and Home/End move the selection (after the KeyDown handler let the
// key through) and fire Click when it changes; a click on a row selects it and
// fires Click, a double click fires DblClick.
class ListBox : public Control {
 public:
  ListBox(std::string name, Bounds bounds) : ListBox(Kind::kListBox, std::move(name), bounds) {}

  int ListCount() const { return static_cast<int>(items_.size()); }
  // Adds an item at `index` (-1: at the end).
  void AddItem(std::string_view item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  const std::string& List(int index) const;
  void SetList(int index, std::string_view item);
  // The selected position, -1 for none. Setting it by code fires no Click.
  int list_index() const { return list_index_; }
  void SetListIndex(int index);
  // The first item shown.
  int top_index() const { return top_index_; }
  void SetTopIndex(int index);
  int VisibleRows() const { return bounds().height; }

  void Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const override;
  void DefaultKey(int key, int modifiers) override;
  void MouseClick(int row, int column, bool double_click) override;

 protected:
  ListBox(Kind kind, std::string name, Bounds bounds) : Control(kind, std::move(name), bounds) {}

 private:
  void SelectByOperator(int index);
  void KeepSelectionVisible();
  std::vector<std::string> items_;
  int list_index_ = -1;
  int top_index_ = 0;
};

// A list box of the files of the current directory whose names match a
// pattern ("*.RDF"), without regard to case, in name order.
class FileListBox : public ListBox {
 public:
  FileListBox(std::string name, Bounds bounds, std::string pattern = "*.*");
  const std::string& pattern() const { return pattern_; }
  void SetPattern(std::string pattern);
  // Reads the directory again.
  void Refresh();

 private:
  std::string pattern_;
};

// True when `name` matches a DOS wildcard pattern ("*" and "?"), ignoring case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_LIST_BOX_H_
