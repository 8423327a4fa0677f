/*
 * Builds the two stock dialogs on top of Form: a message box that yields a number and an input box
 * that yields a line of text. Each call makes a form on the stack and runs ShowModal, which loads
 * it through Create and loops until a handler calls Unload. The handlers store the result in the
 * form's answer_ first, and the calling function reads it once the loop has ended.
 */
#include "platform/forms/dialogs.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/forms/button.h"
#include "platform/terminal/canvas.h"
#include "platform/terminal/cp437_letters.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"
#include "platform/forms/text_layout.h"

namespace kesto::platform {
namespace {

struct ButtonSpec {
  const char* caption;
  int answer;
};

// The message box: its text, then a row of buttons; the default button has the
// focus, Esc clicks the cancel answer, and the buttons' letters work with or
// without Alt.
class MessageBoxForm : public Form {
 public:
  MessageBoxForm(std::string_view text, int style, std::string_view title)
      : Form("MsgBox"), text_(text), style_(style) {
    SetCaption(title);
  }
  int answer() const { return answer_; }

 protected:
  void Create() override {
    std::vector<ButtonSpec> buttons;
    switch (style_ & 15) {
      case kMbYesNoCancel:
        buttons = {{"&Yes", kAnswerYes}, {"&No", kAnswerNo}, {"&Cancel", kAnswerCancel}};
        cancel_answer_ = kAnswerCancel;
        break;
      case kMbYesNo:
        buttons = {{"&Yes", kAnswerYes}, {"&No", kAnswerNo}};
        cancel_answer_ = kAnswerNo;
        break;
      default:
        buttons = {{"&OK", kAnswerOk}};
        cancel_answer_ = kAnswerOk;
        break;
    }
    // Preset, so a box that closes without a button click still returns the cancel answer.
    answer_ = cancel_answer_;
    auto lines = WrapText(text_, kScreenColumns - 8);
    int text_width = static_cast<int>(caption().size()) + 2;
    for (const auto& l : lines) text_width = std::max<int>(text_width, static_cast<int>(l.size()));
    // Buttons are 10 cells wide with 2 between them, so the last gap comes off: three buttons take
    // 3 * 12 - 2 = 34.
    int buttons_width = static_cast<int>(buttons.size()) * 12 - 2;
    int inner = std::min(kScreenColumns - 4, std::max(text_width, buttons_width) + 4);
    int rows = static_cast<int>(std::min<std::size_t>(lines.size(), 18));
    // Inside the border: a blank row, the text, a blank row and the buttons, which is rows + 3,
    // plus 2 for the border. Text past 18 lines is not shown.
    int height = rows + 5;
    SetGeometry((kScreenRows - height) / 2, (kScreenColumns - inner - 2) / 2, height, inner + 2);
    for (int i = 0; i < rows; ++i)
      Add<Label>("Text" + std::to_string(i), Bounds{i + 1, 2, 1, inner - 4}, lines[i]);
    int col = (inner - buttons_width) / 2;
    std::vector<Button*> made;
    for (const ButtonSpec& spec : buttons) {
      Button& b = Add<Button>(std::string("Button") + spec.caption, Bounds{rows + 2, col, 1, 10},
                              spec.caption);
      // Copied for the lambda, since the list of specs is gone once Create returns.
      int answer = spec.answer;
      b.on_click = [this, answer] {
        answer_ = answer;
        Unload();
      };
      // Keys up to 32, such as Enter and the space, are left to the button itself. Typing y (121)
      // is raised to Y and clicks "&Yes" whichever button has the focus.
      b.on_key_press = [this](int& key) {
        // Plain letters answer too, as a message box always let them.
        for (const auto& c : controls())
          if (c->kind() == Control::Kind::kButton && key < 256 && key > 32 &&
              c->accelerator() == static_cast<char>(Cp437ToUpper(static_cast<std::uint8_t>(key)))) {
            key = 0;
            c->Click();
            return;
          }
      };
      made.push_back(&b);
      col += 12;
    }
    // The match is on the whole caption, so these literals must stay equal to the captions in the
    // switch above, or Esc loses its button.
    for (Button* b : made)
      if (b->text() == (cancel_answer_ == kAnswerCancel ? "&Cancel"
                        : cancel_answer_ == kAnswerNo   ? "&No"
                                                        : "&OK"))
        SetCancelButton(b);
    default_ = (style_ & kMbDefaultSecond) && made.size() > 1 ? made[1] : made[0];
  }
  // Runs before ShowModal looks for a first tab stop, so the default button keeps the focus.
  void Load() override { SetFocus(default_); }
  bool KeyPreview(int /*code*/, int /*modifiers*/) override {
    if (!(style_ & kMbAnyKey) || (style_ & 15) != kMbOk) return false;
    answer_ = kAnswerOk;
    Unload();
    return true;
  }

 private:
  std::string text_;
  int style_;
  int answer_ = kAnswerOk;
  int cancel_answer_ = kAnswerOk;
  Button* default_ = nullptr;
};

// One text box with OK and Cancel. The answer starts empty and is filled only by Enter or OK, so
// an accepted empty line looks the same to the caller as a cancel.
class InputBoxForm : public Form {
 public:
  InputBoxForm(std::string_view prompt, std::string_view title, std::string_view default_text,
               int row, int column)
      : Form("InputBox"), prompt_(prompt), default_(default_text), row_(row), column_(column) {
    SetCaption(title);
  }
  const std::string& answer() const { return answer_; }

 protected:
  void Create() override {
    auto lines = WrapText(prompt_, 56);
    int rows = static_cast<int>(std::min<std::size_t>(lines.size(), 12));
    int width = 62, height = rows + 7;
    // A given position is pulled up or left when the frame would pass the screen's edge; a
    // negative one centres.
    int top = row_ >= 0 ? std::min(row_, kScreenRows - height) : (kScreenRows - height) / 2;
    int left = column_ >= 0 ? std::min(column_, kScreenColumns - width) : (kScreenColumns - width) / 2;
    SetGeometry(top, left, height, width);
    for (int i = 0; i < rows; ++i)
      Add<Label>("Prompt" + std::to_string(i), Bounds{i + 1, 2, 1, 56}, lines[i]);
    TextBox& box = Add<TextBox>("Answer", Bounds{rows + 2, 2, 1, 56}, default_);
    // Enter would otherwise move on to the OK button. Holding a reference to the box is sound
    // because the form owns it by pointer and keeps it after Unload.
    box.on_key_press = [this, &box](int& key) {
      if (key != 13) return;
      key = 0;
      answer_ = box.text();
      Unload();
    };
    Button& ok = Add<Button>("OK", Bounds{rows + 4, 16, 1, 10}, "&OK");
    ok.on_click = [this, &box] {
      answer_ = box.text();
      Unload();
    };
    Button& cancel = Add<Button>("Cancel", Bounds{rows + 4, 32, 1, 10}, "&Cancel");
    cancel.on_click = [this] {
      answer_.clear();
      Unload();
    };
    SetCancelButton(&cancel);
  }

 private:
  std::string prompt_, default_;
  int row_, column_;
  std::string answer_;
};

}  // namespace

int MessageBox(std::string_view text, int style, std::string_view title) {
  MessageBoxForm form(text, style, title);
  form.ShowModal();
  return form.answer();
}

std::string InputBox(std::string_view prompt, std::string_view title,
                     std::string_view default_text, int row, int column) {
  InputBoxForm form(prompt, title, default_text, row, column);
  form.ShowModal();
  return form.answer();
}

}  // namespace kesto::platform
