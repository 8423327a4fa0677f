#ifndef KESTO_KESTO_REPORTS_PRLIST_H_
#define KESTO_KESTO_REPORTS_PRLIST_H_

#include <string>
#include <vector>

#include "kesto/reports/report_definition.h"
#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"

namespace kesto::reports {

// The report definition editor: the list of up to 50 definition lines of one
// definition, chosen in Prfiles when the list first gets the focus, each
// line edited in PrEdit; "&Finished" sets the format in Prformat, saves the
// definition and runs it through Prgenit.
class Prlist : public platform::Form {
 public:
  explicit Prlist(session::Session& session);

  const std::vector<DefinitionLine>& table() const { return table_; }
  const std::string& definition_name() const { return name_; }

 protected:
  void Create() override;
  void Load() override;

 private:
  void Open();
  void ShowList(int highlighted);
  void EditLine();
  void NewLine();
  void DeleteLine();
  void Finish();
  bool AskName();

  session::Session& session_;
  bool opened_ = false;
  std::vector<DefinitionLine> table_;  // always 50 lines
  int shown_ = 0;                      // entries in the list
  ReportOptions options_;
  std::string name_;
  platform::ListBox* List1 = nullptr;
  platform::Button* NewLineButton = nullptr;
  platform::Button* DeleteLineButton = nullptr;
  platform::Button* FinishedButton = nullptr;
  platform::Button* CancelButton = nullptr;
  platform::Label* Label1 = nullptr;
  platform::Label* Label2 = nullptr;
};

// The options of a definition before the format form has set them: single
// border and verticals, no horizontal lines, headings, page numbers and form
// feeds on, no title.
ReportOptions NewDefinitionOptions();

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_PRLIST_H_
