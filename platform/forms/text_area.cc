#include "platform/forms/text_area.h"

#include "platform/terminal/colours.h"
#include "platform/forms/text_layout.h"

namespace kesto::platform {

void TextArea::Draw(Canvas& canvas, int origin_row, int origin_column, bool) const {
  const Bounds& b = bounds();
  const BoxColours colours = EntryBoxColours(FormBackColour());
  auto bg = static_cast<std::uint8_t>(colours.bg);
  auto fg = static_cast<std::uint8_t>(colours.fg);
  int row = origin_row + b.row, col = origin_column + b.column;
  canvas.Fill(row, col, b.height, b.width, ' ', fg, bg);
  auto lines = WrapText(text(), b.width);
  for (int i = 0; i < b.height && i < static_cast<int>(lines.size()); ++i)
    canvas.Text(row + i, col, lines[i], fg, bg, b.width);
}

}  // namespace kesto::platform
