#include "platform/forms/label.h"

#include "platform/terminal/colours.h"
#include "platform/forms/form.h"
#include "platform/forms/text_layout.h"

namespace kesto::platform {

void Label::Draw(Canvas& canvas, int origin_row, int origin_column, bool) const {
  const Bounds& b = bounds();
  int form_bg = FormBackColour();
  int bg = bg_ >= 0 ? bg_ : form_bg;
  int form_fg = TextColourOn(bg, form() ? form()->fore_colour() : -1);
  int fg = enabled() ? (fg_ >= 0 ? fg_ : form_fg) : DrawColour(kDisabledFg);
  auto lines = WrapText(text(), b.width);
  for (int i = 0; i < b.height && i < static_cast<int>(lines.size()); ++i) {
    const std::string& line = lines[i];
    int pad = b.width - static_cast<int>(line.size());
    int col = origin_column + b.column;
    if (align_ == Align::kCentre) col += pad / 2;
    if (align_ == Align::kRight) col += pad;
    canvas.Text(origin_row + b.row + i, col, line, static_cast<std::uint8_t>(fg),
                static_cast<std::uint8_t>(bg), b.width);
  }
}

}  // namespace kesto::platform
