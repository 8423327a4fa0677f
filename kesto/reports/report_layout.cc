/*
 * Turns a definition into the masks and ready-made furniture lines that a listing prints around
 * its records. BuildLayout first makes a mask for each output line, then settles on one template,
 * whose length is the report's width. The margin, borders, separator and headings depend on that
 * width, so the order of its steps matters. Line styles travel as code page 437 bytes: the bottom
 * border, and the separator of a bordered report, are translated byte by byte from the top border.
 */
#include "kesto/reports/report_layout.h"

#include <algorithm>

namespace kesto::reports {
namespace {

constexpr char C(int code) { return static_cast<char>(code); }
// Plain char may be signed, so byte 201 could read as -55; going through unsigned char keeps range
// tests and case labels working.
constexpr unsigned char U(char c) { return static_cast<unsigned char>(c); }

bool DoubleBorder(const ReportOptions& o) { return o.border == kDoubleHorizontal; }

// The number of columns of the field whose first column is at `i`.
std::size_t RunLength(std::string_view mask, std::size_t i) {
  // `i` must lie inside the mask; the result is then at least 1, which keeps the caller's loop
  // moving.
  std::size_t end = i;
  while (end < mask.size() && mask[end] == mask[i]) ++end;
  return end - i;
}

std::string PadFront(std::string line, std::size_t width) {
  if (line.size() < width) line.insert(0, width - line.size(), ' ');
  return line;
}

// Step 1: one mask per output line from the lines that print on it.
std::string RawMask(const ReportDefinition& d, std::size_t count, int output_line) {
  const ReportOptions& o = d.options;
  std::string mask;
  for (std::size_t k = 1; k <= count; ++k) {
    const DefinitionLine& line = d.lines[k - 1];
    if (line.line_code != output_line) continue;
    // Added only ahead of the first field, so an output line without fields keeps an empty mask,
    // which BuildLayout skips.
    if (mask.empty() && o.border != 'N') mask += 'B';
    mask.append(static_cast<std::size_t>(LaidOutLength(line)), FieldMark(static_cast<int>(k)));
    mask += o.vertical != 'N' ? 'V' : ' ';
  }
  if (!mask.empty()) {
    // The loop puts a divider after each field, so the last one is taken off again. With border
    // and verticals on, lengths 3 and 2 give B, three marks, V, two marks, B: 8 columns.
    if (mask.back() == 'V') mask.pop_back();
    if (!mask.empty() && mask.back() == ' ') mask.pop_back();
    if (o.border != 'N') mask += 'B';
  }
  return mask;
}

std::string HeadingText(int field_code) {
  switch (field_code) {
    case kFieldCall:
      return "Call";
    case kFieldName:
      return "Name";
    case kFieldQth:
      return "Qth";
    case kFieldMode:
      return "Mode";
    case kFieldFreq:
      return "Freq";
    case kFieldDate:
      return "Date";
    case kFieldTime:
      return "Time";
    case kFieldComment:
      return "Comment(s)";
    case kFieldRcvRst:
      return "Rcv";
    case kFieldSntRst:
      return "Snt";
    case kFieldAsk:
      return "Ask";
    // Codes without a heading, kFieldLiteral among them, give an empty text that the caller pads
    // to blanks.
    default:
      return "";
  }
}

// Joins the values of the lines coded 50 + n in file order, with nothing between them, then fills
// the placeholders.
std::string PageHeading(const ReportDefinition& d, std::size_t count, int n, std::size_t width,
                        const HeadingStamp& stamp) {
  std::string line;
  for (std::size_t k = 0; k < count; ++k) {
    const DefinitionLine& l = d.lines[k];
    if (l.line_code != 50 + n) continue;
    line += l.value.substr(0, std::min<std::size_t>(l.value.size(), LaidOutLength(l)));
  }
  // Cutting comes before stamping: a placeholder that loses its end here is no longer found and
  // prints as it stands.
  if (line.size() > width) line.resize(width > 0 ? width - 1 : 0);
  auto stamp_first = [&line](std::string_view placeholder, std::string text) {
    const std::size_t at = line.find(placeholder);
    if (at == std::string::npos) return;
    // The text takes the placeholder's exact length, so what follows keeps its column: a
    // four-character call gets two spaces behind it.
    text.resize(placeholder.size(), ' ');
    line.replace(at, placeholder.size(), text);
  };
  stamp_first("CCCCCC", stamp.user_call);
  stamp_first("TTTTT", stamp.time);
  stamp_first("DDDDDDDD", stamp.date);
  return line;
}

}  // namespace

int FieldOfMark(char c) {
  const int u = U(c);
  // The limit is kOutputLines although k counts definition lines. This works because
  // kGeneratorLines is 20 as well; raising that alone would leave marks above 148 unrecognised.
  return u >= 129 && u <= 128 + kOutputLines ? u - 128 : 0;
}

int LaidOutLength(const DefinitionLine& line) {
  // A negative length must not reach RawMask's cast to size_t, where it would become a huge count.
  return std::clamp<int>(line.length, 0, kMaxFieldLength);
}

std::string Centred(std::string_view text, std::size_t width) {
  if (text.empty()) return "";
  // An odd space left over falls on the right: 5 characters in 10 columns get 2 in front.
  const std::size_t pad = text.size() < width ? (width - text.size()) / 2 : 0;
  return std::string(pad, ' ') + std::string(text);
}

std::string TopBorderLine(std::string_view template_mask, const ReportOptions& o) {
  if (o.border == 'N') return "";
  const bool dbl = DoubleBorder(o);
  std::string line;
  for (char t : template_mask) {
    if (t == 'B') {
      // The first B finds the line still empty and becomes the left corner; a later one becomes
      // the right corner.
      line += line.empty() ? C(dbl ? 201 : 218) : C(dbl ? 187 : 191);
    } else if (t == 'V') {
      if (o.vertical == kDoubleVertical) {
        line += C(dbl ? 203 : 210);
      } else if (o.vertical == kSingleVertical) {
        line += C(dbl ? 209 : 194);
      } else if (!line.empty()) {
        // A vertical option that is neither line character gets no junction; the border runs on by
        // repeating its last character.
        line += line.back();
      }
    } else if (t == ' ') {
      line += o.border;
    } else {
      line += C(dbl ? 205 : 196);
    }
  }
  return line;
}

std::string BottomBorderLine(std::string_view top_border, std::size_t width) {
  if (top_border.empty()) return "";
  std::string line;
  for (char c : top_border) {
    switch (U(c)) {
      case 201:
        line += C(200);
        break;
      case 187:
        line += C(188);
        break;
      case 205:
        line += C(205);
        break;
      case 203:
        line += C(202);
        break;
      case 209:
        line += C(207);
        break;
      case 194:
        line += C(193);
        break;
      case 196:
        line += C(196);
        break;
      case 218:
        line += C(192);
        break;
      case 191:
        line += C(217);
        break;
      case 210:
        line += C(208);
        break;
      default:
        break;
    }
  }
  return PadFront(line, width);
}

std::string SeparatorLine(std::string_view template_mask, std::string_view top_border,
                          const ReportOptions& o) {
  if (o.horizontal == 'N') return "";
  const bool dbl = o.horizontal == kDoubleHorizontal;
  std::string line;
  if (top_border.empty()) {
    char cross = ' ';
    if (dbl) {
      cross = o.vertical == kDoubleVertical   ? C(206)
              : o.vertical == kSingleVertical ? C(216)
                                              : C(205);
    } else if (o.horizontal == kSingleHorizontal) {
      cross = o.vertical == kDoubleVertical   ? C(215)
              : o.vertical == kSingleVertical ? C(197)
                                              : C(196);
    }
    // Without a border there are no edge pieces to draw, so only V columns differ from the plain
    // horizontal.
    for (char t : template_mask) line += t == 'V' ? cross : o.horizontal;
    return line;
  }
  // Each top piece tells the column's role and the style of its upright, so only the horizontal
  // style is left to choose. A 201 becomes 204 with a double horizontal and 199 with a single one.
  for (char c : top_border) {
    switch (U(c)) {
      case 201:
        line += C(dbl ? 204 : 199);
        break;
      case 218:
        line += C(dbl ? 198 : 195);
        break;
      case 187:
        line += C(dbl ? 185 : 182);
        break;
      case 191:
        line += C(dbl ? 181 : 180);
        break;
      case 205:
      case 196:
        line += C(dbl ? 205 : 196);
        break;
      // Both pieces stand over a double vertical; whether the border is double no longer matters
      // inside the frame.
      case 203:
      case 210:
        line += C(dbl ? 206 : 215);
        break;
      case 209:
      case 194:
        line += C(dbl ? 216 : 197);
        break;
      default:
        break;
    }
  }
  return PadFront(line, template_mask.size());
}

std::string ColumnHeadingLine(std::string_view template_mask, const ReportDefinition& d) {
  const ReportOptions& o = d.options;
  std::string line;
  for (std::size_t i = 0; i < template_mask.size();) {
    const char t = template_mask[i];
    const int k = FieldOfMark(t);
    if (k == 0) {
      if (t == 'B')
        line += C(DoubleBorder(o) ? 186 : 179);
      else if (t == 'V')
        line += o.vertical;
      else if (t == ' ')
        line += ' ';
      ++i;
      continue;
    }
    const std::size_t run = RunLength(template_mask, i);
    // A mark beyond the definition's lines reads as code 0 and gets a blank heading.
    const int code = static_cast<std::size_t>(k) <= d.lines.size() ? d.lines[k - 1].field_code : 0;
    if (code <= 32 || code == kFieldAsk) {
      std::string text = HeadingText(code);
      // Cuts as well as pads: "Call" over a 3-column field prints as "Cal".
      text.resize(run, ' ');
      line += text;
    }
    i += run;
  }
  return PadFront(line, template_mask.size());
}

ReportLayout BuildLayout(const ReportDefinition& d, const HeadingStamp& stamp) {
  const ReportOptions& o = d.options;
  const std::size_t count = std::min(d.lines.size(), kGeneratorLines);
  ReportLayout layout;
  for (int b = 1; b <= kOutputLines; ++b) layout.masks[b - 1] = RawMask(d, count, b);

  std::size_t layout_width = 0;
  std::size_t longest = 0;
  int non_empty = 0;
  bool differ = false;
  for (const std::string& mask : layout.masks) {
    if (mask.empty()) continue;
    if (non_empty++ == 0)
      layout_width = mask.size();
    else if (mask.size() != layout_width)
      differ = true;
    longest = std::max(longest, mask.size());
  }
  if (differ) {
    layout_width = longest;
    for (std::string& mask : layout.masks) {
      if (!mask.empty() && mask.size() < layout_width && mask.back() == 'B') {
        // A 12-column mask in a 20-column layout gets 7 spaces and a new B, 12 + 7 + 1 = 20; the
        // old B is still in the line at this point.
        mask.append(layout_width - mask.size() - 1, ' ');
        mask += 'B';
      }
    }
    for (std::string& mask : layout.masks) {
      if (!mask.empty()) mask = PadFront(mask, o.title.size());
    }
  }
  for (const std::string& mask : layout.masks) {
    if (!mask.empty()) {
      layout.template_mask = mask;
      break;
    }
  }

  layout.headings = o.headings == 1;
  if (non_empty > 1) {
    layout.multi_line = true;
    // Fields of different output lines need not line up, so inner dividers are blanked. Index 0
    // and those from layout_width - 1 on are left alone, which spares the outside border.
    for (std::string& mask : layout.masks) {
      for (std::size_t i = 1; i + 1 < layout_width && i < mask.size(); ++i) {
        if (mask[i] == 'V' || mask[i] == 'B') mask[i] = ' ';
      }
    }
    // Has no V, so borders and separator run through without junctions.
    layout.template_mask = "B" + std::string(layout_width > 2 ? layout_width - 2 : 0, '1') + "B";
    layout.headings = false;
  }

  // Read only now, because width() is the template's length and the template may just have been
  // replaced.
  const std::size_t width = layout.width();
  layout.margin = std::max<int>(o.margin, 0);
  if (width > 100) {
    layout.compressed = true;
    // Compressed print ignores the definition's margin and uses what 132 columns leave, at most
    // 16: width 110 gives 16, 125 gives 7, 140 gives 0.
    layout.margin = width > 132 ? 0 : std::min<int>(132 - static_cast<int>(width), 16);
  }

  const std::string margin = layout.Margin();
  // Kept without margin for the two calls below, which translate it byte by byte and would drop
  // the margin's spaces.
  const std::string top = TopBorderLine(layout.template_mask, o);
  if (!top.empty()) {
    layout.top_border = margin + top;
    layout.bottom_border = margin + BottomBorderLine(top, width);
  }
  const std::string separator = SeparatorLine(layout.template_mask, top, o);
  if (!separator.empty()) layout.separator = margin + separator;
  if (layout.headings) layout.column_headings = margin + ColumnHeadingLine(layout.template_mask, d);
  for (int n = 1; n <= kPageHeadingLines; ++n) {
    // Stored without margin, since WritePageTop centres each heading and puts the margin in front
    // itself.
    layout.page_headings[n - 1] = PageHeading(d, count, n, width, stamp);
  }
  return layout;
}

}  // namespace kesto::reports
