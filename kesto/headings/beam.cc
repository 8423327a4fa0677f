/*
 * Shows a scrolling window over the heading table, starting at the line found for a call. The
 * first focus opens the table reader and asks for a call, the reader turns it into a line number,
 * and the rows are painted from there down. Scrolling moves that top line and repaints, while
 * other keys lead back to the question. The session links the two forms: its form state says how
 * the question ended, and its current record holds the call.
 */
#include "kesto/headings/beam.h"

#include <algorithm>
#include <cctype>

#include "kesto/headings/beamask.h"
#include "logdata/log_record.h"
#include "logdata/text_helpers.h"
#include "platform/forms/dialogs.h"
#include "platform/files/file_names.h"
#include "platform/terminal/input_event.h"
#include "platform/forms/label.h"
#include "platform/devices/sound.h"

namespace kesto::headings {
namespace {

using platform::Bounds;
namespace key = platform::key;
namespace fs = session::form_state;

constexpr int kFirstTableRow = 1;
constexpr int kRowWidth = 76;
constexpr std::size_t kSearchLength = 10;
constexpr std::size_t kLocationShown = 21;
// One less than the 21 rows shown, so a full page step keeps one line of the old page in view.
constexpr std::int32_t kPageStep = 20;

// Where the window's keys arrive: the table area itself, which takes the
// focus but draws nothing over the lines written on the form.
class TableArea : public platform::Control {
 public:
  TableArea(std::string name, Bounds bounds) : Control(Kind::kTextArea, std::move(name), bounds) {}
  bool CanFocus() const override { return visible() && enabled(); }
  void Draw(platform::Canvas&, int, int, bool) const override {}
};

// Pads on the left, so 49 in width 3 gets one blank before it. A number wider than its column is
// kept whole and pushes the rest of the row right.
std::string RightIn(int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

Beam::Beam(session::Session& session) : Form("Beam"), session_(session) {
  SetCaption("Antenna headings");
  SetGeometry(0, 0, 25, 80);
}

Beam::~Beam() = default;

void Beam::Create() {
  Add<platform::Label>("Label1", Bounds{0, 7, 1, 62},
                       "Prefix     Location                   Fwd Rev    Miles  Kilos");
  Add<platform::Label>("Label2", Bounds{22, 0, 1, 78},
                       " Up, Dn, PgUp, PgDn, Home, End, <Esc> to exit ",
                       platform::Label::Align::kCentre);
  auto& area = Add<TableArea>(
      "TableArea", Bounds{kFirstTableRow, 0, HeadingTableReader::kWindowLines, kRowWidth});
  area.on_got_focus = [this] { FirstFocus(); };
  area.on_key_down = [this](int& k, int modifiers) { KeyDown(k, modifiers); };
  area.on_key_press = [this](int& k) { KeyPress(k); };
}

void Beam::Load() {
  SetBackColour(session_.form_back_colour());
  table_.reset();
  position_ = 1;
  search_.clear();
}

void Beam::Closed() { table_.reset(); }

void Beam::FirstFocus() {
  // Focus can return while the table is open; without this test the reader would be rebuilt and
  // the question asked again.
  if (table_) return;
  table_ = std::make_unique<HeadingTableReader>(session_.index);
  Ask();
}

void Beam::Ask() {
  for (;;) {
    Beamask ask(session_);
    ask.ShowModal();
    if (session_.form_state != fs::kBeamaskOk) {
      Unload();
      return;
    }
    const std::string call =
        logdata::TrimBoth(logdata::GetText(session_.log.current(), logdata::field::Call));
    if (call.empty()) {
      platform::MessageBox("You must enter a call sign", platform::kMbOk, "Antenna");
      continue;
    }
    // Only the search text is cut and upper-cased: dl1abcdefghij searches as DL1ABCDEFG while the
    // record keeps the call as entered.
    search_ = logdata::UpperCase(call.substr(0, kSearchLength));
    position_ = table_->Lookup(search_);
    Display();
    return;
  }
}

void Beam::KeyDown(int& k, int modifiers) {
  const int code = k;
  // Cleared through the reference before acting, so the caller gets 0 back whichever branch runs.
  k = 0;
  // Tested ahead of the scroll keys, so Alt with Down asks for a call instead of scrolling.
  if (modifiers & platform::kAlt) {
    Ask();
    return;
  }
  switch (code) {
    case key::kUp:
      Scroll(-1);
      break;
    case key::kDown:
      Scroll(1);
      break;
    case key::kPageUp:
      Scroll(-kPageStep);
      break;
    case key::kPageDown:
      Scroll(kPageStep);
      break;
    case key::kHome:
      position_ = 1;
      Display();
      break;
    case key::kEnd:
      position_ = table_ ? table_->last_top() : 1;
      Display();
      break;
    // Esc lands here too: it brings up the question, and a second Esc there closes the window.
    default:
      Ask();
      break;
  }
}

void Beam::KeyPress(int& k) {
  k = 0;
  Ask();
}

void Beam::Scroll(std::int32_t step) {
  if (!table_) return;
  position_ = table_->Scrolled(position_, step);
  Display();
}

std::string Beam::RowText(std::int32_t n) const {
  const std::optional<logdata::HeadingLine> line = table_->Line(n);
  if (!line) return std::string(kRowWidth, ' ');
  std::string prefix = line->prefix, location = line->location.substr(0, kLocationShown);
  prefix.resize(logdata::kHeadingPrefixWidth, ' ');
  location.resize(kLocationShown, ' ');
  std::string text = std::string(9, ' ') + prefix + std::string(5, ' ') + location +
                     std::string(6, ' ') + RightIn(line->forward, 3) + " " +
                     RightIn(line->reverse, 3) + std::string(4, ' ') + RightIn(line->miles, 5) +
                     "  " + RightIn(line->kilometres, 5);
  // The columns take 68 characters; padding to 76 blanks out what a longer row left behind.
  text.resize(kRowWidth, ' ');
  return text;
}

void Beam::Display() {
  for (int i = 0; i < HeadingTableReader::kWindowLines; ++i) {
    PrintAt(kFirstTableRow + i, 0, table_ ? RowText(position_ + i) : std::string(kRowWidth, ' '));
  }
}

void ShowHeadingWindow(session::Session& session) {
  // Checked before the form is built, because its reader requires both files to exist.
  if (!platform::FileExists(logdata::kHeadingTableFile) ||
      !platform::FileExists(logdata::kHeadingIndexFile)) {
    platform::TwoToneAlarm();
    platform::MessageBox("You do not have the BEAMHEAD files!", platform::kMbOk, "");
    return;
  }
  Beam form(session);
  form.ShowModal();
}

}  // namespace kesto::headings
