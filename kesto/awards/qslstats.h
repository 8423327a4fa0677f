#ifndef KESTO_AWARDS_QSLSTATS_H_
#define KESTO_AWARDS_QSLSTATS_H_

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"

namespace kesto::awards {

// The QSL statistics window: the counters of KESTO.QSL per band, DX and US,
// read afresh whenever its Done button gets the focus (so when it opens).
class Qslstats : public platform::Form {
 public:
  explicit Qslstats(session::Session& session);

 protected:
  void Create() override;

 private:
  void ShowFigures();

  session::Session& session_;
  platform::Button* DoneButton = nullptr;
};

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_QSLSTATS_H_
