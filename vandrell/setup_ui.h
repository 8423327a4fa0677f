#ifndef KESTO_VANDRELL_SETUP_UI_H_
#define KESTO_VANDRELL_SETUP_UI_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::vandrell {

// Everything the setup flow shows or asks, so that the flow runs the same on
// the forms layer and under a scripted fake. Styles and answers are those of
// platform/forms/dialogs.h.
class SetupUi {
 public:
  virtual ~SetupUi() = default;

  // Sets the text screen to 80 columns by 25 lines.
  virtual void SetTextScreen() = 0;
  // A message box; returns the answer (1 OK, 6 Yes, 7 No, ...).
  virtual int Message(std::string_view text, int style, std::string_view title) = 0;
  // An input box; returns the typed line, empty when cancelled.
  virtual std::string Input(std::string_view prompt, std::string_view title,
                            std::string_view default_text) = 0;
  // Shows the welcome form Newreg; returns the user call (upper case, 6
  // characters), or nothing when its Done button ended the program.
  virtual std::optional<std::string> Newreg() = 0;
  // Shows the printer form Setupprt with the current type preselected; returns
  // the type it leaves.
  virtual int Setupprt(int printer_type) = 0;
  // Shows the heading calculation form Headcalc for the station `user_call`.
  virtual void Headcalc(std::string_view user_call) = 0;

  // Clears the screen (the conversion starts on an empty one).
  virtual void ClearScreen() = 0;
  // Runs `work` with the index-regeneration screen shown: the double frame
  // with "[ Regenerating Log Files ]" and "Generating new KESTO index".
  virtual void ShowRegenerating(const std::function<void()>& work) = 0;
  // While that work runs: the progress line for the record being indexed.
  virtual void ShowRegeneratingRecord(std::int32_t record) = 0;
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_SETUP_UI_H_
