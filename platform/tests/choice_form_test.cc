// The one-button-per-answer form driven through the headless terminal: a
// choice by its Alt letter, by Enter on the focused button, Esc as the cancel
// choice, and what the form draws.
#include "platform/forms/choice_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/ui.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/input_event.h"
#include "tests/support/screen_text.h"

namespace kesto::platform {
namespace {

// The answers differ from the buttons' positions 0 to 2, so handing over an index by mistake would
// show. kNone is no button's answer and marks a state that was never written.
constexpr int kRed = 10, kGreen = 20, kBlue = 30, kNone = 99;

// Red, Green and Blue in a column; Blue is the cancel choice unless `cancel`
// says otherwise.
ChoiceFormSpec Colours(int cancel = 2) {
  // Bounds are row, column, height and width: the frame covers rows 5 to 13 and columns 20 to 49.
  // A button's place counts from inside the border, so Red at row 1, column 2 lands on screen row
  // 5 + 1 + 1 = 7, column 20 + 1 + 2 = 23. The cancel value is an index into the choices, 2 for
  // Blue and -1 for none.
  return {.name = "Colours",
          .caption = "Pick one",
          .frame = Bounds{5, 20, 9, 30},
          .choices = {{"RedButton", Bounds{1, 2, 1, 10}, "&Red", kRed,
                       {{"RedNote", Bounds{1, 14, 1, 12}, "warm"}}},
                      {"GreenButton", Bounds{3, 2, 1, 10}, "&Green", kGreen},
                      {"BlueButton", Bounds{5, 2, 1, 10}, "B&lue", kBlue}},
          .cancel = cancel};
}

class ChoiceFormTest : public ::testing::Test {
 protected:
  HeadlessSession session_;
  HeadlessTerminal& term() { return session_.terminal(); }
};

// Each case queues its keys before ShowModal, which returns only when the form has closed, so the
// last key of a case must be one that closes it.
TEST_F(ChoiceFormTest, EachWayOfChoosingHandsOverItsAnswerAndCloses) {
  const struct {
    const char* what;
    std::function<void(HeadlessTerminal&)> keys;
    int answer;
  } cases[] = {
      {"Alt+G", [](HeadlessTerminal& t) { t.Alt('g'); }, kGreen},
      {"Alt+L, the letter inside the caption", [](HeadlessTerminal& t) { t.Alt('L'); }, kBlue},
      {"Enter on the first button", [](HeadlessTerminal& t) { t.Key(key::kEnter); }, kRed},
      {"Tab, Enter", [](HeadlessTerminal& t) { t.Key(key::kTab).Key(key::kEnter); }, kGreen},
      {"Space on the second", [](HeadlessTerminal& t) { t.Key(key::kTab).Key(' '); }, kGreen},
      {"Esc", [](HeadlessTerminal& t) { t.Key(key::kEscape); }, kBlue},
      {"Alt of no choice, then Esc",
       [](HeadlessTerminal& t) { t.Alt('x').Key(key::kEscape); }, kBlue},
  };
  for (const auto& c : cases) {
    std::vector<int> answers;
    ChoiceForm form(Colours(), [&](int answer) { answers.push_back(answer); });
    c.keys(term());
    form.ShowModal();
    // Comparing the whole vector also catches an answer handed over twice.
    EXPECT_EQ(answers, std::vector<int>{c.answer}) << c.what;
    EXPECT_FALSE(form.visible()) << c.what;
    // Nothing left in the queue shows that the form stayed open up to the last key, as after the
    // Alt letter that belongs to no choice.
    EXPECT_EQ(term().pending_steps(), 0u) << c.what;
  }
}

TEST_F(ChoiceFormTest, TheAnswerGoesIntoTheGivenState) {
  std::int16_t state = kNone;
  ChoiceForm form(Colours(), state);
  term().Alt('r');
  form.ShowModal();
  EXPECT_EQ(state, kRed);
}

// Without a cancel choice Esc leaves the form open; a choice still closes it.
TEST_F(ChoiceFormTest, EscDoesNothingWithoutACancelChoice) {
  std::int16_t state = kNone;
  ChoiceForm form(Colours(-1), state);
  bool open_after_esc = false;
  // The step runs after Esc has been handled and notes whether the form is still the top one. The
  // Alt+G queued below is then needed to close it and let ShowModal return.
  term().Key(key::kEscape).Then([&](HeadlessTerminal&) {
    open_after_esc = Ui::Get().Top() == &form;
  });
  term().Alt('g');
  form.ShowModal();
  EXPECT_TRUE(open_after_esc);
  EXPECT_EQ(state, kGreen);
}

// With cancel_on_open the state already holds Blue's 30 while the form is open; without it the
// state keeps 99 until a choice is made. Either way Alt+R then overwrites it with 10.
TEST_F(ChoiceFormTest, TheCancelAnswerStandsFromTheLoadWhenAsked) {
  for (const bool cancel_on_open : {false, true}) {
    ChoiceFormSpec spec = Colours();
    spec.cancel_on_open = cancel_on_open;
    std::int16_t state = kNone;
    // 0 is neither of the two expected values, so a step that never ran would fail the check.
    std::int16_t while_open = 0;
    ChoiceForm form(spec, state);
    term().Then([&](HeadlessTerminal&) { while_open = state; }).Alt('r');
    form.ShowModal();
    EXPECT_EQ(while_open, cancel_on_open ? kBlue : kNone) << cancel_on_open;
    EXPECT_EQ(state, kRed) << cancel_on_open;
  }
}

TEST_F(ChoiceFormTest, BackColourIsTheSpecsOrTheDefault) {
  for (const int colour : {-1, 3}) {
    ChoiceFormSpec spec = Colours();
    spec.back_colour = colour;
    std::int16_t state = kNone;
    ChoiceForm form(spec, state);
    // Starts at a value outside both cases, -1 (the spec names no colour) and 3, so the step must
    // have run.
    int shown = -2;
    term().Then([&](HeadlessTerminal&) { shown = form.back_colour(); }).Key(key::kEscape);
    form.ShowModal();
    EXPECT_EQ(shown, colour) << colour;
  }
}

// A caption is centred with any odd column left on its right: Red has 10 - 3 = 7 spare columns, 3
// before and 4 after, and Green has 5, 2 before and 3 after.
TEST_F(ChoiceFormTest, WholeScreen) {
  std::int16_t state = kNone;
  ChoiceForm form(Colours(), state);
  std::string screen;
  // The text is copied while the form is still open; Esc then closes it so that ShowModal returns.
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  form.ShowModal();
  // Row 1 of the client area is the frame's second row inside; each caption
  // centred in its button, the focused one between the pointers.
  EXPECT_EQ(screen, test_support::WholeScreen({
                        {5, "                    ╔══════════Pick one══════════╗"},
                        {6, "                    ║                            ║"},
                        {7, "                    ║  ►  Red   ◄  warm          ║"},
                        {8, "                    ║                            ║"},
                        {9, "                    ║    Green                   ║"},
                        {10, "                    ║                            ║"},
                        {11, "                    ║     Blue                   ║"},
                        {12, "                    ║                            ║"},
                        {13, "                    ╚════════════════════════════╝"},
                    }));
}

}  // namespace
}  // namespace kesto::platform
