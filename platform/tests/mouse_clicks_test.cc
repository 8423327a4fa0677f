// The left button's raw reports turned into the forms' mouse events.
#include "platform/terminal/mouse_clicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::platform {
namespace {

using Kind = InputEvent::Kind;

// The time travels in the report and is handed to Next as a number, so the table can place presses
// milliseconds apart without waiting.
struct Report {
  Kind kind;
  int row, column;
  std::uint64_t ms;
};

// The kinds given for `reports`, in order, as text.
std::string EventsOf(const std::vector<Report>& reports) {
  // One MouseClicks takes the whole list, since a double click depends on the click before it. A
  // fresh one per call keeps a case from pairing with the last click of the previous case.
  MouseClicks clicks;
  std::string out;
  for (const Report& r : reports) {
    InputEvent raw;
    raw.kind = r.kind;
    raw.row = r.row;
    raw.column = r.column;
    InputEvent e = clicks.Next(raw, r.ms);
    // Indexed by the numeric value of the kind, so the order here must match InputEvent::Kind. A
    // kind inserted there without a name here would shift the words or read past the end.
    const char* names[] = {"none", "key", "down", "up", "drag", "click", "double", "resize", "end"};
    if (!out.empty()) out += ' ';
    out += names[static_cast<int>(e.kind)];
  }
  return out;
}

TEST(MouseClicksTest, Table) {
  struct Case {
    const char* what;
    std::vector<Report> reports;
    const char* events;
  };
  // Presses 100 ms apart on one cell make a double click and presses 400 ms apart do not; the
  // exact limit between them is left open. In the drag case the pointer returns to 2,2, the cell
  // of the press, yet the result is still "drag drag up": having once left the cell rules out a
  // click.
  const Case cases[] = {
      {"press and release on one cell: a click",
       {{Kind::kMouseDown, 3, 4, 0}, {Kind::kMouseUp, 3, 4, 50}}, "down click"},
      {"a second click soon on the same cell: a double click",
       {{Kind::kMouseDown, 3, 4, 0}, {Kind::kMouseUp, 3, 4, 20}, {Kind::kMouseDown, 3, 4, 100},
        {Kind::kMouseUp, 3, 4, 150}},
       "down click down double"},
      {"the second click too late: two clicks",
       {{Kind::kMouseDown, 3, 4, 0}, {Kind::kMouseUp, 3, 4, 20}, {Kind::kMouseDown, 3, 4, 400},
        {Kind::kMouseUp, 3, 4, 450}},
       "down click down click"},
      {"the second click on another cell: two clicks",
       {{Kind::kMouseDown, 3, 4, 0}, {Kind::kMouseUp, 3, 4, 20}, {Kind::kMouseDown, 3, 5, 60},
        {Kind::kMouseUp, 3, 5, 80}},
       "down click down click"},
      {"a third click starts a new pair",
       {{Kind::kMouseDown, 1, 1, 0}, {Kind::kMouseUp, 1, 1, 10}, {Kind::kMouseDown, 1, 1, 20},
        {Kind::kMouseUp, 1, 1, 30}, {Kind::kMouseDown, 1, 1, 40}, {Kind::kMouseUp, 1, 1, 50}},
       "down click down double down click"},
      {"a drag ends with a release, never a click",
       {{Kind::kMouseDown, 2, 2, 0}, {Kind::kMouseDrag, 5, 2, 10}, {Kind::kMouseDrag, 2, 2, 20},
        {Kind::kMouseUp, 2, 2, 30}},
       "down drag drag up"},
      {"motion reported on the cell of the press is no drag",
       {{Kind::kMouseDown, 2, 2, 0}, {Kind::kMouseDrag, 2, 2, 10}, {Kind::kMouseUp, 2, 2, 20}},
       "down none click"},
      {"release on another cell: up",
       {{Kind::kMouseDown, 2, 2, 0}, {Kind::kMouseUp, 9, 9, 10}}, "down up"},
      {"motion without a press is nothing", {{Kind::kMouseDrag, 2, 2, 0}}, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(EventsOf(c.reports), c.events) << c.what;
}

}  // namespace
}  // namespace kesto::platform
