#ifndef KESTO_KESTO_REPORTS_PRINTLOG_H_
#define KESTO_KESTO_REPORTS_PRINTLOG_H_

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"

namespace kesto::reports {

// The log print selection of the main menu: the four built-in reports (each
// button disabled while its definition file is missing) and the way into the
// definition editor.
class Printlog : public platform::Form {
 public:
  explicit Printlog(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void Builtin(const char* name);

  session::Session& session_;
  platform::Button* StandardButton = nullptr;
  platform::Button* CompressedButton = nullptr;
  platform::Button* CallSortedButton = nullptr;
  platform::Button* CallCompressed = nullptr;
  platform::Button* UserButton = nullptr;
  platform::Button* ExitButton = nullptr;
};

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_PRINTLOG_H_
