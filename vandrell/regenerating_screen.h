#ifndef KESTO_VANDRELL_REGENERATING_SCREEN_H_
#define KESTO_VANDRELL_REGENERATING_SCREEN_H_

#include <cstdint>
#include <functional>

#include "platform/forms/form.h"

namespace kesto::vandrell {

// The screen of an index rebuild: a double frame over rows 1 to 24 with
// "[ Regenerating Log Files ]" in its top border from column 3, "Generating
// new KESTO index" centred on row 10 and the progress line on row 13. The
// work runs once the screen is up; the screen closes when it is done.
class RegeneratingScreen : public platform::Form {
 public:
  explicit RegeneratingScreen(std::function<void()> work);
  // Writes "At record" and the number, centred on row 13, and shows it.
  void ShowRecord(std::int32_t record);

 protected:
  void Create() override;

 private:
  void PrintCentred(int screen_row, std::string_view text);
  std::function<void()> work_;
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_REGENERATING_SCREEN_H_
