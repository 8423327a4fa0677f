#ifndef KESTO_VANDRELL_HEADCALC_H_
#define KESTO_VANDRELL_HEADCALC_H_

#include <optional>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/option_button.h"
#include "platform/forms/text_box.h"
#include "vandrell/heading_generation.h"

namespace kesto::vandrell {

// The heading calculation form: the station's latitude and longitude in
// degrees and minutes, where the chart goes, and Go, which computes BEAMHEAD
// and BEAMHEAD.IDX and hides the form. Without KLAVEN or BEAMHEAD.DAT the form
// says so and closes at once.
class Headcalc : public platform::Form {
 public:
  // `run_child` starts KLAVEN (platform::RunChild in the program).
  Headcalc(std::string user_call, ChildRunner run_child);

  // The outcome of the last Go, if one ran past the entry check.
  const std::optional<HeadingResult>& result() const { return result_; }

 protected:
  void Create() override;
  void Load() override;

 private:
  void AddEntryField(int index, int column);
  void ShowHint(const char* text);
  void ClearHint();
  void Go();
  ListingTarget ChosenTarget() const;
  void ReportOutcome(const HeadingResult& result);

  std::string user_call_;
  ChildRunner run_child_;
  std::optional<HeadingResult> result_;
  platform::TextBox* fields_[4] = {};
  platform::OptionButton* Option1 = nullptr;
  platform::OptionButton* Option2 = nullptr;
  platform::OptionButton* Option3 = nullptr;
  platform::TextBox* Status = nullptr;
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_HEADCALC_H_
