#ifndef KESTO_KESTO_BROWSE_BRWSEMOD_H_
#define KESTO_KESTO_BROWSE_BRWSEMOD_H_

#include <functional>

#include "kesto/session/session.h"
#include "platform/forms/choice_form.h"

namespace kesto::browse {

// The browse-mode choice: each button leaves its FormState (0 call, 1 date,
// 3 name, 4 QTH, 2 leave: the form_state::kBrowse* values) and closes the
// form; Esc is Exit.
class Brwsemod : public platform::ChoiceForm {
 public:
  explicit Brwsemod(session::Session& session);
};

// The four browse windows the loop opens, each shown modally.
struct BrowseWindows {
  std::function<void(session::Session&)> by_call, by_date, by_name, by_qth;
};
// The four browse windows of the log.
BrowseWindows LogBrowseWindows();

// The alarm of an unexpected choice in the browse-mode selection: 800 Hz then
// 600 Hz, 2 ticks each.
void BrowseModeAlarm();

// The main menu's browse-mode loop: Brwsemod, then the browse it chose, again
// and again until Exit; any other value sounds the browse-mode alarm.
void BrowseModeLoop(session::Session& session, const BrowseWindows& windows = LogBrowseWindows());

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_BRWSEMOD_H_
