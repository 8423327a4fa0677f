/*
 * Turns a control record's colours into screen element colours and the session's table, over a
 * fixed set laid down first.
 */
#include "kesto/shell/colour_table.h"

#include "logdata/control_record.h"
#include "platform/terminal/colours.h"

namespace kesto::shell {
namespace {

struct BuiltIn {
  int element;
  int colour;
};
constexpr BuiltIn kBuiltIn[] = {{1, 12}, {2, 15}, {4, 0}, {7, 0}, {8, 8}, {16, 1}, {17, 15}};

}  // namespace

void ApplyBuiltInColours() {
  for (const BuiltIn& b : kBuiltIn) platform::SetElementColour(b.element, b.colour);
}

void ApplyColourTable(const logdata::LogRecord& control, session::ColourTable& colours) {
  ApplyBuiltInColours();
  if (logdata::ColourAreaBlank(control)) return;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    int value = logdata::ColourEntry(control, i);
    colours[i] = value;
    // The last two entries, the forms' text and background, have no screen element and go into the
    // table only.
    if (i < static_cast<std::size_t>(platform::kColourElementCount))
      platform::SetElementColour(static_cast<int>(i), value);
  }
}

}  // namespace kesto::shell
