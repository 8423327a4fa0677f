#ifndef KESTO_AWARDS_QSL_H_
#define KESTO_AWARDS_QSL_H_

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"

namespace kesto::awards {

// The QSL menu: the statistics, the outstanding requests, Worked All States
// and DXCC, each shown modally; Exit (and Esc) leaves FormState 0 and closes
// the menu.
class Qsl : public platform::Form {
 public:
  explicit Qsl(session::Session& session);

 protected:
  void Create() override;

 private:
  session::Session& session_;
  platform::Button* StatisticsButton = nullptr;
  platform::Button* RequestsButton = nullptr;
  platform::Button* WASButton = nullptr;
  platform::Button* DXCCButton = nullptr;
  platform::Button* DoneButton = nullptr;
};

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_QSL_H_
