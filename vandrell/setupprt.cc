#include "vandrell/setupprt.h"

#include <iterator>

#include "platform/forms/button.h"
#include "platform/terminal/colours.h"
#include "platform/forms/choice_form.h"
#include "platform/terminal/input_event.h"

namespace kesto::vandrell {
namespace {

struct PrinterChoice {
  const char* name;
  const char* caption;
  const char* label;
  int type;
};
constexpr PrinterChoice kChoices[] = {
    {"cmdEpson", "&Epson LQ series", "Label1", 0},
    {"cmdIBM", "&IBM ProPrinter", "Label2", 1},
    {"cmdHP", "&HP LaserJet III", "Label3", 2},
};

// A printer button that can carry the preselection mark: a pointer in the
// cell before the button while the focus is elsewhere.
class ChoiceButton : public platform::Button {
 public:
  ChoiceButton(std::string name, platform::Bounds bounds, std::string_view caption)
      : Button(std::move(name), bounds, caption) {}
  bool marked = false;

  // The three choices are one group: the arrows move the focus within it
  // (round at the ends); Enter or the letter chooses.
  void DefaultKey(int key, int modifiers) override {
    namespace k = platform::key;
    const bool back = key == k::kUp || key == k::kLeft;
    if (!back && key != k::kDown && key != k::kRight) return Button::DefaultKey(key, modifiers);
    constexpr int kCount = static_cast<int>(std::size(kChoices));
    int here = 0;
    for (int i = 0; i < kCount; ++i)
      if (name() == kChoices[i].name) here = i;
    form()->SetFocus(form()->Find(kChoices[(here + (back ? kCount - 1 : 1)) % kCount].name));
  }

  void Draw(platform::Canvas& canvas, int origin_row, int origin_column,
            bool focused) const override {
    Button::Draw(canvas, origin_row, origin_column, focused);
    // The right-pointing triangle; the focused button shows the focus's own
    // pointer, so the chosen one carries one mark, never two.
    const std::uint8_t mark = marked && !focused ? 0x10 : ' ';
    const int bg = form()->back_colour() >= 0 ? form()->back_colour() : platform::pc::kLightGrey;
    canvas.Put(origin_row + bounds().row, origin_column + bounds().column - 2, mark,
               static_cast<std::uint8_t>(platform::TextColourOn(bg, form()->fore_colour())),
               static_cast<std::uint8_t>(bg));
  }
};

platform::ChoiceFormSpec SetupprtSpec() {
  platform::ChoiceFormSpec spec{.name = "Setupprt",
                                .caption = "Printer Type Selection",
                                .frame = platform::Bounds{7, 17, 11, 46}};
  int row = 1;
  for (const PrinterChoice& choice : kChoices) {
    platform::ChoiceNote note{choice.label, platform::Bounds{row, 28, 1, 14}, "or compatible"};
    spec.choices.push_back(
        {choice.name, platform::Bounds{row, 4, 1, 22}, choice.caption, choice.type, {note}});
    row += 3;
  }
  return spec;
}

}  // namespace

Setupprt::Setupprt(int printer_type)
    : ChoiceForm(SetupprtSpec(), [this](int type) { printer_type_ = type; }),
      printer_type_(printer_type) {}

platform::Button& Setupprt::AddChoiceButton(const platform::Choice& choice) {
  return Add<ChoiceButton>(choice.name, choice.bounds, choice.caption);
}

void Setupprt::Load() {
  ChoiceForm::Load();
  for (const PrinterChoice& choice : kChoices) {
    auto* button = static_cast<ChoiceButton*>(Find(choice.name));
    button->marked = choice.type == printer_type_;
    if (button->marked) button->SetFocus();
  }
}

bool Setupprt::IsMarked(std::string_view button_name) const {
  const auto* button = dynamic_cast<const ChoiceButton*>(Find(button_name));
  return button && button->marked;
}

}  // namespace kesto::vandrell
