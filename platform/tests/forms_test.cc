// The forms layer driven through the headless terminal, as an operator would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/terminal/colours.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/input_event.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/option_button.h"
#include "platform/forms/scroll_bar.h"
#include "platform/devices/sound.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"
#include "platform/forms/ui.h"

namespace kesto::platform {
namespace {

// A form whose controls a test builds in a lambda.
class ScriptedForm : public Form {
 public:
  // The lambda is stored here and runs later in Create(), because a base class constructor cannot
  // reach the override. Pointers that a test sets inside the lambda therefore stay null until the
  // form is created.
  explicit ScriptedForm(std::function<void(ScriptedForm&)> build) : Form("Test"), build_(build) {
    // Top row 2 and left column 5, plus one for the frame, put the client area at screen row 3,
    // column 6. The mouse coordinates and cell positions in the tests below are worked out from
    // this, so moving the form breaks them.
    SetGeometry(2, 5, 20, 70);
    SetCaption("Test form");
  }

 protected:
  // The build function gets the form itself, so handlers that capture f by reference point at the
  // test's ScriptedForm, which outlives the ShowModal call they run in.
  void Create() override { build_(*this); }

 private:
  std::function<void(ScriptedForm&)> build_;
};

class FormsTest : public ::testing::Test {
 protected:
  HeadlessSession session_;
  HeadlessTerminal& term() { return session_.terminal(); }
  // Handlers append here in the order they fire, and tests compare the whole vector, so a missing,
  // extra or reordered event fails. gtest makes a new fixture for each test, so the log starts
  // empty.
  std::vector<std::string> log_;

  // Three text boxes A, B, C that log their focus events, and a Done button
  // (cancel button) that unloads the form.
  void Boxes(ScriptedForm& f) {
    for (const char* name : {"A", "B", "C"}) {
      std::string n = name;
      // The row is the number of controls so far, read before this one is added. On an empty form
      // A, B and C land on rows 0, 1 and 2, so a test must call Boxes before adding controls of
      // its own.
      TextBox& box = f.Add<TextBox>(n, Bounds{static_cast<int>(f.controls().size()), 2, 1, 20});
      // The name is captured by value because n dies at the end of this iteration, while the
      // handlers run later, during ShowModal.
      box.on_got_focus = [this, n] { log_.push_back(n + ".got"); };
      box.on_lost_focus = [this, n] { log_.push_back(n + ".lost"); };
    }
    Button& done = f.Add<Button>("Done", Bounds{5, 2, 1, 12}, "&Done");
    // Unload is what lets ShowModal return, so a script on this form has to reach Done, or unload
    // the form in some other way.
    done.on_click = [this, &f] {
      log_.push_back("Done.click");
      f.Unload();
    };
    // Escape clicks Done without moving the focus, which is why expected logs end in "Done.click"
    // with no ".lost" entry just before it.
    f.SetCancelButton(&done);
  }
};

TEST_F(FormsTest, FocusMovesWithLostFocusBeforeGotFocus) {
  ScriptedForm form([this](ScriptedForm& f) { Boxes(f); });
  // The keys are queued before ShowModal, which plays them and blocks until the form is unloaded.
  // Tab goes A to B, Shift+Tab goes back to A, and Escape ends the run.
  term().Key(key::kTab).Key(key::kShiftTab).Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(log_, (std::vector<std::string>{"A.got", "A.lost", "B.got", "B.lost", "A.got",
                                            "Done.click"}));
}

TEST_F(FormsTest, LostFocusThatRefocusesItsOwnBoxWins) {
  int checks = 0;
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    auto* a = static_cast<TextBox*>(f.Find("A"));
    // This replaces the logging handler from Boxes, so "A.lost" cannot appear in the expected log
    // even though A does lose the focus.
    a->on_lost_focus = [&, a] {
      ++checks;
      if (a->text() != "ok") a->SetFocus();  // the field check fails
    };
  });
  // The first Tab finds A empty, so the handler takes the focus back and B's handler does not run.
  // After "ok" is typed the second Tab passes the check, which makes two checks in all.
  term().Key(key::kTab).Type("ok").Key(key::kTab).Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(checks, 2);
  // B got the focus only once the check passed.
  EXPECT_EQ(log_, (std::vector<std::string>{"A.got", "B.got", "Done.click"}));
}

TEST_F(FormsTest, GotFocusMayMoveTheFocusOn) {
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    auto* b = f.Find("B");
    auto* c = f.Find("C");
    // B really holds the focus while its handler runs, so the nested SetFocus gives a full second
    // move: B.lost, then C.got.
    b->on_got_focus = [this, c] {
      log_.push_back("B.got");
      c->SetFocus();
    };
  });
  // The pointer is noted during the script but its name is read after ShowModal returns, so the
  // test relies on an unloaded form still keeping its controls.
  Control* focused_after_tab = nullptr;
  // Then queues a callback between keys, so it runs once the Tab and the focus changes it caused
  // are done.
  term().Key(key::kTab).Then([&](HeadlessTerminal&) { focused_after_tab = Ui::Get().Top()->focused(); });
  term().Key(key::kEscape);
  form.ShowModal();
  ASSERT_NE(focused_after_tab, nullptr);
  EXPECT_EQ(focused_after_tab->name(), "C");
  EXPECT_EQ(log_, (std::vector<std::string>{"A.got", "A.lost", "B.got", "B.lost", "C.got",
                                            "Done.click"}));
}

TEST_F(FormsTest, AltLetterClicksTheButtonUnlessAFieldCheckKeepsTheFocus) {
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    auto* a = static_cast<TextBox*>(f.Find("A"));
    // An accelerator first moves the focus to its button, which fires this handler. When the
    // handler takes the focus back, the click is dropped too.
    a->on_lost_focus = [a] {
      if (a->text().empty()) a->SetFocus();
    };
  });
  // The two Alt keys differ in case on purpose: both match the "&Done" caption.
  term().Alt('d').Type("x").Alt('D');
  form.ShowModal();
  // The first Alt+D was stopped by the empty box; the second went through.
  EXPECT_EQ(log_, (std::vector<std::string>{"A.got", "Done.click"}));
}

TEST_F(FormsTest, EscClicksTheCancelButtonWithoutAFocusChange) {
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    auto* a = static_cast<TextBox*>(f.Find("A"));
    // This handler would log and hold the focus if Escape moved it. The expected log has no
    // "A.lost", so a failing field check cannot stop the operator from cancelling.
    a->on_lost_focus = [this, a] {
      log_.push_back("A.lost");
      a->SetFocus();
    };
  });
  term().Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(log_, (std::vector<std::string>{"A.got", "Done.click"}));
  EXPECT_FALSE(form.loaded());
}

TEST_F(FormsTest, KeyPressMaySwallowOrReplaceTheKey) {
  std::string final_text;
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    auto* a = static_cast<TextBox*>(f.Find("A"));
    // The key comes by reference: 0 swallows it, another value replaces it. In "w1xaw" the x is
    // dropped before the upper-casing branch, 1 passes unchanged, and w, a, w lose 32 to become W,
    // A, W.
    a->on_key_press = [](int& key) {
      if (key == 'x') key = 0;
      else if (key >= 'a' && key <= 'z') key -= 32;
    };
    a->on_lost_focus = [&, a] { final_text = a->text(); };
  });
  term().Type("w1xaw").Key(key::kTab).Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(final_text, "W1AW");
}

TEST_F(FormsTest, TypingReplacesTheTextSelectedOnFocusAndEditingKeysWork) {
  std::string final_text;
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    auto* a = static_cast<TextBox*>(f.Find("A"));
    a->SetText("old");
    a->SetMaxLength(5);
    // The text is noted when the box loses the focus, so the script must leave A by a key that
    // moves the focus. Escape would not fire this handler.
    a->on_lost_focus = [&, a] { final_text = a->text(); };
  });
  // "new" replaces "old"; Home, Delete removes "n"; End, Backspace removes
  // "w"; then "abcd" fills the limit of 5 and "z" is refused with a beep.
  term().Type("new").Key(key::kHome).Key(key::kDelete).Key(key::kEnd).Key(key::kBackspace);
  // The text is "e" at this point, so "abcd" brings it to five characters and z finds it full.
  // Enter then moves the focus on, which records the final text.
  term().Type("abcdz").Key(key::kEnter).Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(final_text, "eabcd");
  // The single tone is the refusal of z, so the editing keys before it and the Enter after it must
  // not beep.
  EXPECT_EQ(ToneLog().size(), 1u);
}

TEST_F(FormsTest, DisabledAndInvisibleControlsAreSkipped) {
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    // The tab order is A, B, C, Done. With B disabled and C hidden, one Tab from A must pass over
    // both and reach Done.
    f.Find("B")->SetEnabled(false);
    f.Find("C")->SetVisible(false);
  });
  Control* after_tab = nullptr;
  term().Key(key::kTab).Then([&](HeadlessTerminal&) { after_tab = Ui::Get().Top()->focused(); });
  term().Key(key::kEscape);
  form.ShowModal();
  ASSERT_NE(after_tab, nullptr);
  EXPECT_EQ(after_tab->name(), "Done");
}

TEST_F(FormsTest, ArrowsMoveWithinAnOptionGroupAndSelect) {
  ScriptedForm form([&](ScriptedForm& f) {
    // The last argument is the option group. P, D and N share group 1 on rows 0 to 2, while
    // "Other" in group 2 is there to show that the arrows neither reach nor select it.
    for (const char* name : {"P", "D", "N"})
      f.Add<OptionButton>(name, Bounds{static_cast<int>(f.controls().size()), 2, 1, 12}, name, 1);
    f.Add<OptionButton>("Other", Bounds{4, 2, 1, 12}, "Other", 2);
    Button& done = f.Add<Button>("Done", Bounds{6, 2, 1, 12}, "&Done");
    done.on_click = [&f] { f.Unload(); };
    f.SetCancelButton(&done);
  });
  // The focus starts on P. Down and Right step forward, Up and Left step back, and both directions
  // wrap: Down from N gives P, and Up from P gives N.
  struct Step {
    int key;
    const char* focused;
  } steps[] = {{key::kDown, "D"},  {key::kRight, "N"}, {key::kDown, "P"},
               {key::kUp, "N"},    {key::kLeft, "D"}};
  std::vector<std::string> focused, selected;
  auto note = [&](HeadlessTerminal&) {
    focused.push_back(Ui::Get().Top()->focused()->name());
    // The names of the selected buttons are joined, so two selected at once would give a string
    // such as "PD" and fail the comparison with a single name.
    std::string on;
    for (const char* name : {"P", "D", "N", "Other"})
      if (static_cast<OptionButton*>(form.Find(name))->value()) on += name;
    selected.push_back(on);
  };
  for (const Step& s : steps) term().Key(s.key).Then(note);
  term().Key(key::kEscape);
  form.ShowModal();
  // This must be an ASSERT, since the loop below indexes both vectors by step and would run past
  // their ends if a callback had not run.
  ASSERT_EQ(focused.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(focused[i], steps[i].focused) << i;
    EXPECT_EQ(selected[i], steps[i].focused) << "only the choice reached is selected, " << i;
  }
}

TEST_F(FormsTest, DisabledButtonIgnoresItsAccelerator) {
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    // Done keeps working while Go is disabled, so the script can still end. The log also has no
    // "A.lost": a disabled button's accelerator does not even move the focus.
    Button& go = f.Add<Button>("Go", Bounds{7, 2, 1, 10}, "&Go");
    go.SetEnabled(false);
    go.on_click = [this] { log_.push_back("Go.click"); };
  });
  term().Alt('g').Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(log_, (std::vector<std::string>{"A.got", "Done.click"}));
}

TEST_F(FormsTest, ListBoxSelectsWithKeysAndClicksAndReportsDoubleClicks) {
  std::vector<int> clicks, doubles;
  ListBox* list = nullptr;
  ScriptedForm form([&](ScriptedForm& f) {
    list = &f.Add<ListBox>("List", Bounds{0, 2, 5, 30});
    for (int i = 0; i < 10; ++i) list->AddItem("Item " + std::to_string(i));
    // Choosing an item with the keyboard fires on_click as well, so this vector records the path
    // of the selection and not just mouse clicks. The new index is already set when the handler
    // runs.
    list->on_click = [&] { clicks.push_back(list->list_index()); };
    list->on_double_click = [&] { doubles.push_back(list->list_index()); };
    Button& done = f.Add<Button>("Done", Bounds{8, 2, 1, 12}, "&Done");
    done.on_click = [&f] { f.Unload(); };
    f.SetCancelButton(&done);
  });
  // Client area starts at screen row 3, column 6; the list at column 8.
  term().Key(key::kDown).Key(key::kDown).Key(key::kEnd).Key(key::kPageUp);
  // Screen row 5 is the list's third row and row 7 its fifth, as the list starts at row 3. Column
  // 10 lies inside its columns 8 to 37.
  term().Click(3 + 2, 10).DoubleClick(3 + 4, 10).Key(key::kEscape);
  form.ShowModal();
  // Down from none selects 0, then 1; End 9; PgUp 9-4 = 5; the list then shows
  // items 5-9, so a click on its third row is item 7 and a double click on the
  // fifth row item 9.
  EXPECT_EQ(clicks, (std::vector<int>{0, 1, 9, 5, 7}));
  // The double click selects item 9 and is reported here, but adds no 9 to the end of clicks: it
  // does not fire on_click as well.
  EXPECT_EQ(doubles, (std::vector<int>{9}));
}

TEST_F(FormsTest, TheWheelScrollsTheFocusedListThreeRowsANotchAndLeavesBoxesAlone) {
  std::vector<int> selected;
  ListBox* list = nullptr;
  ScriptedForm form([&](ScriptedForm& f) {
    list = &f.Add<ListBox>("List", Bounds{0, 2, 5, 30});
    for (int i = 0; i < 20; ++i) list->AddItem("Item " + std::to_string(i));
    f.Add<TextBox>("Box", Bounds{6, 2, 1, 20});
    Button& done = f.Add<Button>("Done", Bounds{8, 2, 1, 12}, "&Done");
    done.on_click = [&f] { f.Unload(); };
    f.SetCancelButton(&done);
  });
  auto note = [&](HeadlessTerminal&) { selected.push_back(list->list_index()); };
  term().Key(key::kDown).Then(note);             // item 0
  term().Wheel(4, 10, 2).Then(note);             // two notches down: item 6
  term().Wheel(4, 10, -1).Then(note);            // one up: item 3
  // The pointer is still over the list at row 4, column 10, so this shows that the focus decides
  // who gets the wheel, not the mouse position. Three notches would otherwise move the list from
  // item 3 to item 12.
  term().Key(key::kTab).Wheel(4, 10, 3).Then([&](HeadlessTerminal&) {
    // The box has the focus: the wheel neither moves it nor the list.
    EXPECT_EQ(form.focused()->name(), "Box");
  });
  term().Then(note).Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(selected, (std::vector<int>{0, 6, 3, 3}));
}

TEST_F(FormsTest, KeyDownSeesNavigationKeysWithModifiers) {
  std::vector<std::pair<int, int>> seen;
  ScriptedForm form([&](ScriptedForm& f) {
    ListBox& list = f.Add<ListBox>("List", Bounds{0, 2, 5, 30});
    list.AddItem("one");
    // Setting the key to 0 keeps the list from acting on it. The handler runs before the control's
    // own handling, or there would be nothing left to swallow.
    list.on_key_down = [&](int& key, int modifiers) {
      seen.emplace_back(key, modifiers);
      key = 0;
    };
    Button& done = f.Add<Button>("Done", Bounds{8, 2, 1, 12}, "&Done");
    done.on_click = [&f] { f.Unload(); };
    f.SetCancelButton(&done);
  });
  term().Key(key::kPageDown, kCtrl).Key(key::kUp).Key(key::kEscape);
  form.ShowModal();
  // Escape is missing from the list because the cancel button takes it before the focused
  // control's handler would see it.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{key::kPageDown, kCtrl}, {key::kUp, 0}}));
}

// An Alt letter that no button answers goes to the focused control's KeyDown
// (Alt+D in the browse lists) and is never typed; one a button answers is not
// seen there.
TEST_F(FormsTest, AltLetterWithoutAButtonReachesKeyDownAndIsNotTyped) {
  std::vector<std::pair<int, int>> seen;
  TextBox* box = nullptr;
  ScriptedForm form([&](ScriptedForm& f) {
    box = &f.Add<TextBox>("Box", Bounds{0, 2, 1, 20});
    // The handler leaves the key as it is, so it is the box that must refuse to type an Alt
    // letter.
    box->on_key_down = [&](int& key, int modifiers) { seen.emplace_back(key, modifiers); };
    Button& done = f.Add<Button>("Done", Bounds{8, 2, 1, 12}, "&Done");
    done.on_click = [&f] { f.Unload(); };
  });
  std::string text;
  // There is no cancel button on this form, so Alt+D has to end it. The text is read before that,
  // while the form is still up.
  term().Alt('x').Then([&](HeadlessTerminal&) { text = box->text(); }).Alt('d');
  form.ShowModal();
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{'x', kAlt}}));
  EXPECT_EQ(text, "");
}

TEST_F(FormsTest, TimerTicksFromTheClock) {
  int ticks = 0;
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    Timer& timer = f.Add<Timer>("Tick", 1000);
    timer.on_timer = [&] {
      // The clock goes from 999 to 5999 and passes five one-second marks, but the third tick
      // unloads the form. The final count of 3 shows that a timer stops with its form.
      if (++ticks == 3) f.Unload();
    };
  });
  term().Advance(999).Then([&](HeadlessTerminal&) { EXPECT_EQ(ticks, 0); }).Advance(5000);
  form.ShowModal();
  EXPECT_EQ(ticks, 3);
}

TEST_F(FormsTest, NestedModalFormsReturnInOrder) {
  // The inner form is declared first because the outer form's click handler refers to it. It
  // closes with Hide, which ends its ShowModal just as Unload does.
  ScriptedForm inner([&](ScriptedForm& f) {
    f.SetCaption("Inner");
    Button& ok = f.Add<Button>("Ok", Bounds{0, 2, 1, 10}, "&Ok");
    ok.on_click = [&] {
      log_.push_back("inner.ok");
      f.Hide();
    };
  });
  ScriptedForm outer([&](ScriptedForm& f) {
    Boxes(f);
    Button& open = f.Add<Button>("Open", Bounds{7, 2, 1, 10}, "&Open");
    open.on_click = [&] {
      log_.push_back("open.before");
      // This call blocks inside the click handler and plays further script keys until the inner
      // form closes, so "inner.ok" falls between the two "open" entries.
      inner.ShowModal();
      log_.push_back("open.after");
    };
  });
  // Open and Ok both answer Alt+O. The first goes to the outer form, the second to the inner one,
  // because the keys go to the form on top.
  term().Alt('o').Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Inner")); });
  term().Alt('o').Key(key::kEscape);
  outer.ShowModal();
  EXPECT_EQ(log_, (std::vector<std::string>{"A.got", "A.lost", "open.before", "inner.ok",
                                            "open.after", "Done.click"}));
  // Both ways of closing, Hide for the inner form and Unload for the outer, must take the form off
  // the stack.
  EXPECT_TRUE(Ui::Get().stack().empty());
}

TEST_F(FormsTest, ScreenShowsCaptionControlsAndPrintedText) {
  ScriptedForm form([&](ScriptedForm& f) {
    Boxes(f);
    f.Add<Label>("L", Bounds{8, 2, 1, 30}, "Hello operator");
    f.PrintAt(10, 4, "Progress 50%");
  });
  std::string screen;
  // The screen is copied while the form is up, ahead of the Escape that removes it.
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  form.ShowModal();
  EXPECT_NE(screen.find("Test form"), std::string::npos);
  EXPECT_NE(screen.find("Hello operator"), std::string::npos);
  EXPECT_NE(screen.find("Progress 50%"), std::string::npos);
  EXPECT_NE(screen.find("Done"), std::string::npos);
  EXPECT_EQ(screen.find("&Done"), std::string::npos);  // the "&" is not shown
}

struct MessageCase {
  // This also becomes the gtest parameter name, so it must be unique and hold nothing but letters,
  // digits and underscores.
  const char* name;
  int style;
  std::vector<int> keys;
  int answer;
};

class MessageBoxTest : public ::testing::TestWithParam<MessageCase> {
 protected:
  HeadlessSession session_;
};

TEST_P(MessageBoxTest, Answers) {
  const MessageCase& c = GetParam();
  // The keys have to be queued first, since MessageBox does not return until one of them answers
  // it.
  for (int k : c.keys) session_.terminal().Key(k);
  EXPECT_EQ(MessageBox("Line one\r\nLine two", c.style, "Title"), c.answer) << c.name;
}

// Escape gives the least committing answer the style offers: OK, No or Cancel. Letters work here
// without Alt, and kMbDefaultSecond moves what Enter picks from Yes to No.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxTest,
    ::testing::Values(
        MessageCase{"ok_enter", kMbOk, {key::kEnter}, kAnswerOk},
        MessageCase{"ok_esc", kMbOk, {key::kEscape}, kAnswerOk},
        MessageCase{"yesno_enter_is_yes", kMbYesNo, {key::kEnter}, kAnswerYes},
        MessageCase{"yesno_default_no", kMbYesNo | kMbDefaultSecond, {key::kEnter}, kAnswerNo},
        MessageCase{"yesno_tab_enter", kMbYesNo, {key::kTab, key::kEnter}, kAnswerNo},
        MessageCase{"yesno_letter_n", kMbYesNo, {'n'}, kAnswerNo},
        MessageCase{"yesno_esc_is_no", kMbYesNo, {key::kEscape}, kAnswerNo},
        MessageCase{"ync_esc_is_cancel", kMbYesNoCancel, {key::kEscape}, kAnswerCancel},
        MessageCase{"ync_letter_c", kMbYesNoCancel, {'c'}, kAnswerCancel},
        MessageCase{"ync_enter_is_yes", kMbYesNoCancel, {key::kEnter}, kAnswerYes}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxScreen, ShowsTitleAndEachLine) {
  HeadlessSession session;
  std::string screen;
  session.terminal().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEnter);
  MessageBox("First line\r\nSecond line", kMbOk, "VANDRELL not run");
  // The title and the two lines are looked up separately because "\r\n" puts the lines on
  // different screen rows.
  EXPECT_NE(screen.find("VANDRELL not run"), std::string::npos);
  EXPECT_NE(screen.find("First line"), std::string::npos);
  EXPECT_NE(screen.find("Second line"), std::string::npos);
}

TEST(InputBoxTest, DefaultTypedAndCancelled) {
  HeadlessSession session;
  // The keys for four boxes are queued at once, and each InputBox call below uses them up to the
  // Enter or Escape that closes it. The order of the calls must match the order of these lines.
  auto& t = session.terminal();
  t.Key(key::kEnter);                     // keep the default
  t.Type("K1ABC").Key(key::kEnter);       // typing replaces it
  t.Type("X").Key(key::kEscape);          // cancel gives ""
  t.Type("Y").Key(key::kTab).Key(key::kEnter);  // Tab to OK, Enter clicks it
  EXPECT_EQ(InputBox("Call?", "Setup", "W1AW"), "W1AW");
  EXPECT_EQ(InputBox("Call?", "Setup", "W1AW"), "K1ABC");
  EXPECT_EQ(InputBox("Call?", "Setup", "W1AW"), "");
  EXPECT_EQ(InputBox("Call?", "Setup", "W1AW"), "Y");
}

TEST(ScrollBarTest, OperatorChangesFireChangeButCodeDoesNot) {
  HeadlessSession session;
  std::vector<int> changes;
  ScrollBar* bar = nullptr;
  ScriptedForm form([&](ScriptedForm& f) {
    // The bar is 12 rows high at client column 0, so it stands in screen column 6, the column used
    // for the mouse below.
    bar = &f.Add<ScrollBar>("Bar", Bounds{0, 0, 12, 1});
    bar->SetRange(0, 100);
    bar->SetLargeChange(10);
    bar->SetValue(50);
    bar->on_change = [&] { changes.push_back(bar->value()); };
    Button& done = f.Add<Button>("Done", Bounds{14, 2, 1, 12}, "&Done");
    done.on_click = [&f] { f.Unload(); };
    f.SetCancelButton(&done);
  });
  // Screen rows: client top 3; bar rows 3..14, arrows at 3 and 14, track 4..13.
  auto& t = session.terminal();
  t.Key(key::kDown);         // focused: small change
  t.Click(3, 6);             // top arrow
  t.Click(13, 6);            // track below the thumb: large change
  // The track has ten rows, offsets 0 to 9, and 60 * 9 / 100 is 5.4, so the thumb is at offset 5,
  // screen row 9. Dropping it on row 4 gives 0, and the whole drag reports a single change.
  t.Drag(4 + 5, 6, 4, 6);    // thumb (value 60 -> row 5) dragged to the top
  t.Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(changes, (std::vector<int>{51, 50, 60, 0}));
}

}  // namespace
}  // namespace kesto::platform

namespace kesto::platform {
namespace {

// Every control must stay readable whatever colours are in force: the
// fallbacks, or the table a new log is given, on light grey or black forms.
TEST(FormColours, ControlTextStandsOutOnEveryBackground) {
  // The loop below reads kColourElementCount entries, so the table must keep at least that many.
  const int new_log_table[18] = {4, 11, 0, -1, 14, 0, 7, 0, 10, 7, 0, 0, 7, 10, 0, -1, 4, 15};
  for (bool stored_table : {false, true}) {
    for (int form_bg : {-1, pc::kLightGrey, pc::kBlack}) {
      // A new session for each combination keeps the scripted keys and the screen of one round out
      // of the next.
      HeadlessSession session;
      if (stored_table)
        for (int i = 0; i < kColourElementCount; ++i) SetElementColour(i, new_log_table[i]);
      ScriptedForm form([&](ScriptedForm& f) {
        f.SetBackColour(form_bg);
        f.Add<TextBox>("Box", Bounds{0, 2, 1, 10}, "");  // empty: its face must show
        f.Add<Label>("Label", Bounds{2, 2, 1, 10}, "Label");
        Button& b = f.Add<Button>("Done", Bounds{4, 2, 1, 10}, "&Done");
        f.Add<Button>("Other", Bounds{6, 2, 1, 10}, "&Other");
        b.on_click = [&f] { f.Unload(); };
      });
      int form_cell_bg = -1;
      std::vector<std::pair<std::string, Cell>> cells;
      session.terminal().Key(key::kTab).Then([&](HeadlessTerminal& t) {
        // Client area starts at screen row 3, column 6.
        form_cell_bg = t.At(3, 6).bg;
        // Client rows 0, 2, 4 and 6 are screen rows 3, 5, 7 and 9. The order matters, as the focus
        // check below uses indexes 2 and 3. One Tab from the box passes the label and reaches
        // Done.
        cells = {{"box", t.At(3, 8)}, {"label", t.At(5, 8)}, {"focused button", t.At(7, 9)},
                 {"other button", t.At(9, 9)}};
      });
      session.terminal().Key(key::kEnter);
      form.ShowModal();
      std::string where = std::string(stored_table ? "new-log table" : "fallbacks") +
                          ", form background " + std::to_string(form_bg);
      for (const auto& [name, cell] : cells) {
        // The box is empty, so its cell shows no character and comparing its text and background
        // colours would prove little. What must differ is its face and the form around it.
        if (name == "box") {
          EXPECT_NE(cell.bg, form_cell_bg) << name << " face hidden; " << where;
        } else {
          EXPECT_NE(cell.fg, cell.bg) << name << " text hidden; " << where;
        }
      }
      // The two buttons differ in focus alone, so equal backgrounds would leave the operator
      // unable to tell where Enter goes.
      EXPECT_NE(cells[2].second.bg, cells[3].second.bg) << "focus not shown; " << where;
    }
  }
}

}  // namespace
}  // namespace kesto::platform
