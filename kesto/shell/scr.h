#ifndef KESTO_KESTO_SHELL_SCR_H_
#define KESTO_KESTO_SHELL_SCR_H_

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"

namespace kesto::shell {

// The screen colour form: each colour button steps its screen colour element
// (or the form background) through the 16 text colours; "&Z Finished" saves
// the colours into the control record or, on No, applies the stored ones again.
class Scr : public platform::Form {
 public:
  explicit Scr(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void ShowPrompt();
  void Finished();

  session::Session& session_;
  platform::Button* A = nullptr;
};

// The next colour of the cycle 0, 1, ..., 15, 0; "not set" (-1) and values
// above 15 become 0.
int NextColour(int colour);

// Reads the control record into the current record and applies its colour
// table to the screen and the colour array.
void ApplyStoredColours(session::Session& session);

}  // namespace kesto::shell

#endif  // KESTO_KESTO_SHELL_SCR_H_
