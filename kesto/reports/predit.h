#ifndef KESTO_KESTO_REPORTS_PREDIT_H_
#define KESTO_KESTO_REPORTS_PREDIT_H_

#include <cstdint>
#include <optional>

#include "kesto/reports/report_definition.h"
#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_area.h"
#include "platform/forms/text_box.h"

namespace kesto::reports {

// The line editor of the definition editor. It works on a copy of the line
// handed over in the read buffer and hands back the edited line
// ("&Finished", once every box reads) or the line as it was ("&Exit"; a
// blank line, code 99, when the line-number box was emptied).
class PrEdit : public platform::Form {
 public:
  explicit PrEdit(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  std::optional<std::int16_t> Field() const;
  void Finish();
  void Help(const char* text) { HelpBox->SetText(text); }

  session::Session& session_;
  DefinitionLine line_;
  std::optional<std::int16_t> sort_result_;  // as read when SortNumber last lost the focus
  platform::TextBox* LineNumber = nullptr;
  platform::TextBox* FieldName = nullptr;
  platform::TextBox* FieldLength = nullptr;
  platform::TextBox* SortNumber = nullptr;
  platform::TextBox* Operator = nullptr;
  platform::TextBox* Value = nullptr;
  platform::TextArea* HelpBox = nullptr;
  platform::Button* FinishedButton = nullptr;
  platform::Button* ExitButton = nullptr;
};

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_PREDIT_H_
