#ifndef KESTO_KESTO_LABELS_LABEL_H_
#define KESTO_KESTO_LABELS_LABEL_H_

#include <memory>
#include <optional>

#include "kesto/labels/label_output.h"
#include "kesto/labels/label_selection.h"
#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_area.h"
#include "platform/forms/text_box.h"

namespace kesto::labels {

// "[ Print mailing labels ]": one QSL label after the other. The first time
// the name box gets the focus in a run, the run is set up (where the labels
// go, which contacts get them); every time it gets the focus, the next
// contact is shown with its label proposed in the four boxes, which the
// operator may correct before "&Print it" (or "&Skip"). The run ends at
// "&Exit", a cancel in either question, or after the last contact.
class Label : public platform::Form {
 public:
  explicit Label(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  // Asks where the labels go and which contacts get them; false when the
  // operator cancelled.
  bool SetUpRun();
  bool OpenOutput();
  void ShowNext();
  void PrintLabel();
  void EndRun();

  session::Session& session_;
  bool set_up_ = false;
  std::unique_ptr<LabelOutput> output_;
  std::unique_ptr<LabelSelection> selection_;

  platform::TextBox* UserName = nullptr;
  platform::TextBox* Address = nullptr;
  platform::TextBox* CityState = nullptr;
  platform::TextBox* ZipCode = nullptr;
  platform::Label* Label1 = nullptr;
  platform::TextArea* Help = nullptr;
  platform::Button* DoneButton = nullptr;
  platform::Button* SkipButton = nullptr;
  platform::Button* CancelButton = nullptr;
};

}  // namespace kesto::labels

#endif  // KESTO_KESTO_LABELS_LABEL_H_
