#ifndef KESTO_KESTO_SHELL_BRWSEMOD_H_
#define KESTO_KESTO_SHELL_BRWSEMOD_H_

#include <functional>

#include "platform/button.h"
#include "platform/form.h"

namespace kesto::shell {

// The browse-mode choice: each button leaves its FormState (0 call, 1 date,
// 3 name, 4 QTH, 2 leave) and closes the form.
class Brwsemod : public platform::Form {
 public:
  Brwsemod();

 protected:
  void Create() override;
  void Load() override;

 private:
  platform::Button* CallSignButton = nullptr;
  platform::Button* DateButton = nullptr;
  platform::Button* buttonName = nullptr;
  platform::Button* buttonQth = nullptr;
  platform::Button* ExitButton = nullptr;
};

// The four browse windows the loop opens, each shown modally.
struct BrowseWindows {
  std::function<void()> by_call, by_date, by_name, by_qth;
};
// The windows of kesto/browse.
BrowseWindows LogBrowseWindows();

// The main menu's browse-mode loop: Brwsemod, then the browse it chose, again
// and again until Exit; any other value sounds the browse-mode alarm.
void BrowseModeLoop(const BrowseWindows& windows = LogBrowseWindows());

}  // namespace kesto::shell

#endif  // KESTO_KESTO_SHELL_BRWSEMOD_H_
