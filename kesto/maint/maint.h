#ifndef KESTO_MAINT_MAINT_H_
#define KESTO_MAINT_MAINT_H_

#include <string>
#include <string_view>

#include "kesto/maint/maint_run.h"
#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"

namespace kesto::maint {

// The line a finished run ends with: "Maintenance finished: 120 contacts
// kept, 3 deleted contacts removed for good."
std::string MaintSummary(const MaintOutcome& outcome);

// The maintenance form: what the run does, "&Continue" to run it (with its
// progress on lines 14 to 16) and "&Exit". A run that replaced the log ends
// with its summary in a message box. The log and its index are closed around
// the run and opened afresh after it, so the next contact goes into the new
// files.
class Maint : public platform::Form, private MaintProgress {
 public:
  explicit Maint(session::Session& session, MaintSettings settings = {});

 protected:
  void Create() override;
  void Load() override;

 private:
  void Run();
  // The progress lines, centred on the screen's text lines.
  void Show(int line, std::string_view text) override;
  void Clear(int line) override;

  session::Session& session_;
  MaintSettings settings_;
  platform::Button* Command1 = nullptr;
  platform::Button* Command2 = nullptr;
};

}  // namespace kesto::maint

#endif  // KESTO_MAINT_MAINT_H_
