// Which forms take the window background (colour entry 19) when they load:
// the one table of them. Every other form keeps the colours it was designed
// with, whatever the operator chose for the windows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kesto/awards/dxcc.h"
#include "kesto/awards/mode.h"
#include "kesto/awards/qsl.h"
#include "kesto/awards/qslrqsts.h"
#include "kesto/awards/qslstats.h"
#include "kesto/awards/was.h"
#include "kesto/browse/brwsedat.h"
#include "kesto/browse/brwsemod.h"
#include "kesto/entry/recsave.h"
#include "kesto/entry/recshow.h"
#include "kesto/labels/label.h"
#include "kesto/labels/labelmod.h"
#include "kesto/maint/maint.h"
#include "kesto/output/labelout.h"
#include "kesto/reports/prformat.h"
#include "kesto/reports/printlog.h"
#include "kesto/session/session.h"
#include "platform/terminal/input_event.h"
#include "tests/support/headless_kesto.h"

namespace kesto {
namespace {

constexpr int kWindowColour = 5;

struct FormCase {
  const char* name;
  std::function<std::unique_ptr<platform::Form>(session::Session&)> make;
  bool takes_window_colour;
};

template <typename F>
std::function<std::unique_ptr<platform::Form>(session::Session&)> Make() {
  return [](session::Session& s) { return std::make_unique<F>(s); };
}

TEST(FormColours, TheLabelFormsTakeTheWindowBackgroundTheAwardFormsKeepTheirOwn) {
  std::int16_t answer = 0;
  const FormCase cases[] = {
      // The three label forms.
      {"Label", Make<labels::Label>(), true},
      {"Labelmod", Make<labels::Labelmod>(), true},
      {"Labelout",
       [&answer](session::Session& s) {
         return std::make_unique<output::Labelout>(answer, s.form_back_colour());
       },
       true},
      // Some of the others that take it.
      {"RecSave", Make<entry::RecSave>(), true},
      {"Brwsemod", Make<browse::Brwsemod>(), true},
      {"Brwsedat", Make<browse::Brwsedat>(), true},
      {"Printlog", Make<reports::Printlog>(), true},
      {"Maint", Make<maint::Maint>(), true},
      // Designed with their own colours.
      {"RecShow", Make<entry::RecShow>(), false},
      {"Qsl", Make<awards::Qsl>(), false},
      {"Qslstats", Make<awards::Qslstats>(), false},
      {"Qslrqsts", Make<awards::Qslrqsts>(), false},
      {"DXCC", Make<awards::DXCC>(), false},
      {"Was", Make<awards::Was>(), false},
      {"Mode", Make<awards::Mode>(), false},
      {"Prformat", Make<reports::Prformat>(), false},
  };
  for (const FormCase& c : cases) {
    test_support::HeadlessKesto headless;
    headless.OpenNewLog();
    headless.session().colours[session::kFormBackColour] = kWindowColour;
    std::unique_ptr<platform::Form> form = c.make(headless.session());
    int shown = -2;
    headless.terminal()
        .Then([&](platform::HeadlessTerminal&) { shown = form->back_colour(); })
        .Key(platform::key::kEscape);
    try {
      form->ShowModal();
    } catch (const std::exception&) {
      // A form that Esc does not close has given its colour already.
    }
    EXPECT_NE(shown, -2) << c.name << " never showed";
    if (c.takes_window_colour)
      EXPECT_EQ(shown, kWindowColour) << c.name;
    else
      EXPECT_NE(shown, kWindowColour) << c.name;
  }
}

}  // namespace
}  // namespace kesto
