#include "vandrell/regenerating_screen.h"

#include <string>

#include "platform/terminal/canvas.h"
#include "platform/terminal/colours.h"
#include "platform/forms/control.h"

namespace kesto::vandrell {
namespace {

constexpr std::string_view kFrameCaption = "[ Regenerating Log Files ]";
constexpr int kFrameCaptionColumn = 3;  // 1-based, as the screen counts
constexpr int kHeadingRow = 10;
constexpr int kProgressRow = 13;

// Writes the frame caption into the top border, where form captions (which
// are centred) do not go; as the screen's only focusable control it also
// starts the work when it gets the focus.
class FrameCaption : public platform::Control {
 public:
  FrameCaption() : Control(Kind::kLabel, "FrameCaption", platform::Bounds{0, 0, 1, 1}) {}
  bool CanFocus() const override { return true; }
  void Draw(platform::Canvas& canvas, int, int, bool) const override {
    canvas.ResetClip();
    canvas.Text(0, kFrameCaptionColumn - 1, kFrameCaption,
                static_cast<std::uint8_t>(platform::DrawColour(platform::kBorderFg)),
                static_cast<std::uint8_t>(platform::DrawColour(platform::kBorderBg)));
  }
};

}  // namespace

RegeneratingScreen::RegeneratingScreen(std::function<void()> work)
    : Form("Regenerating"), work_(std::move(work)) {
  SetGeometry(0, 0, 24, platform::kScreenColumns);
}

void RegeneratingScreen::Create() {
  auto& caption = Add<FrameCaption>();
  caption.on_got_focus = [this] {
    PrintCentred(kHeadingRow, "Generating new KESTO index");
    Refresh();
    work_();
    Unload();
  };
}

void RegeneratingScreen::ShowRecord(std::int32_t record) {
  PrintCentred(kProgressRow, "At record " + std::to_string(record));
  Refresh();
}

void RegeneratingScreen::PrintCentred(int screen_row, std::string_view text) {
  const int client_row = screen_row - 1 - client_top();
  PrintAt(client_row, 0, std::string(platform::kScreenColumns - 2, ' '));
  const int column = (platform::kScreenColumns - static_cast<int>(text.size())) / 2;
  PrintAt(client_row, column - client_left(), text);
}

}  // namespace kesto::vandrell
