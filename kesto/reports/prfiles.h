#ifndef KESTO_KESTO_REPORTS_PRFILES_H_
#define KESTO_KESTO_REPORTS_PRFILES_H_

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"

namespace kesto::reports {

// The choice of a definition file (*.RDF in the log directory). Leaves
// FormState kPrfilesChosen with the name before its first "." in the
// definition-name slot, kPrfilesNew for a new report, or kPrfilesExit.
class Prfiles : public platform::Form {
 public:
  explicit Prfiles(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void Execute();
  void Leave(std::int16_t state);

  session::Session& session_;
  platform::FileListBox* FileList = nullptr;
  platform::Button* ExecuteButton = nullptr;
  platform::Button* NewButton = nullptr;
  platform::Button* ExitButton = nullptr;
};

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_PRFILES_H_
