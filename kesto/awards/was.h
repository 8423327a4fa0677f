#ifndef KESTO_AWARDS_WAS_H_
#define KESTO_AWARDS_WAS_H_

#include <string>

#include "kesto/awards/mode_class.h"
#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"

namespace kesto::awards {

// The Worked All States window: for each state, the bands worked and
// confirmed in the mode class chosen in Mode, with the totals. It is computed
// afresh from the whole log at every opening; nothing is written.
class Was : public platform::Form {
 public:
  explicit Was(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void Start();
  void LoadCounts(ModeClass mode_class);
  void Print();

  session::Session& session_;
  bool loaded_counts_ = false;
  platform::Label* Label1 = nullptr;
  platform::TextBox* textWAS = nullptr;
  platform::ListBox* listWAS = nullptr;
  platform::Button* buttonDONE = nullptr;
  platform::Button* buttonPRINT = nullptr;
};

// The heading of the window and its printout.
inline constexpr const char* kWasHeading =
    "   State       160    80    40    30    20    17    15    12    10    Any";

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_WAS_H_
