#ifndef KESTO_ENTRY_RECSHOW_H_
#define KESTO_ENTRY_RECSHOW_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_area.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"

namespace kesto::entry {

// The contact form. FormState chooses the mode when it is shown: 0 add a new
// contact, 1 edit the current record, 3 view it, 9 offer it for undeleting
// (form_state::kAdd, kEdit, kView, kRecovery).
// It leaves its outcome in FormState and, except in add mode, the contact in
// the current record:
//   add      0 one contact finished or declined; 99 stop adding
//   edit     2 save, 1 marked deleted (both with the form in the current
//            record), 0 cancelled in RecSave, 99 Esc or an empty call
//   view     3 next contact; 99 Esc or the view timer ran out
//   recovery 6 or 7, the answer to "Recover this record"
// The Yes path of add mode appends the contact, adds its index keys and
// updates the QSL statistics.
class RecShow : public platform::Form {
 public:
  explicit RecShow(session::Session& session);

 protected:
  void Create() override;
  void Load() override;
  void Closed() override;

 private:
  logdata::LogRecord& Current() { return session_.log.current(); }
  platform::TextBox& Box(const char* name, platform::Bounds bounds, int max_length);
  void Close(std::int16_t form_state);
  void ShowHelp(std::string_view text) { Help->SetText(text); }
  void FillFromRecord();
  void ShowQsl();

  void CallsignLostFocus();
  void LookUpEarlierContact(const std::string& call);
  void StampTime();
  void NameLostFocus(platform::TextBox* box, bool is_name);
  // Each check of a box as the focus leaves it; false when it refused the
  // entry and took the focus back.
  bool DateLostFocus();
  bool TimeLostFocus();
  bool FrequencyLostFocus();
  bool ModeLostFocus();
  // Puts a proposed text into a box, selected, so that a typed character
  // replaces it as a whole.
  static void Propose(platform::TextBox* box, const std::string& text);
  // Esc: a contact with anything typed is dropped only when the operator says so.
  void CancelPressed();
  bool AnythingTyped() const;
  void Refuse(platform::TextBox* box, const char* message, const char* title);
  std::string StoredFrequency() const;
  void QslKey(int& key);
  void Finish();
  void CopyFormToRecord();
  void SaveNewContact();
  void FinishEdit();
  void Tick();
  void ProposeFromRig();
  // Puts a frequency and mode reading into the boxes the operator has not
  // typed over.
  void ProposeReading(std::int64_t hz, std::optional<std::int16_t> mode);

  session::Session& session_;
  int mode_ = 0;
  std::uint8_t qsl_bits_ = 0;
  // The rig's last proposal in the frequency and mode boxes; a box whose text
  // differs has been typed over and keeps what the operator typed.
  std::string proposed_freq_;
  // The frequency box as the form filled it.
  std::string loaded_freq_;
  // The date box as the form filled it from a stored contact.
  std::string loaded_date_;
  std::string proposed_mode_;
  // The session's status row as it was before this form showed its own.
  std::function<void(const std::string&)> outer_status_row_;
  bool status_row_taken_ = false;

  platform::TextBox* Callsign = nullptr;
  platform::TextBox* UserName = nullptr;
  platform::TextBox* Qth = nullptr;
  platform::TextBox* QSODate = nullptr;
  platform::TextBox* QSOTime = nullptr;
  platform::TextBox* QSOFreq = nullptr;
  platform::TextBox* QSOMode = nullptr;
  platform::TextBox* RcvdRST = nullptr;
  platform::TextBox* XmitRST = nullptr;
  platform::TextBox* SelCal = nullptr;
  platform::TextBox* QSL = nullptr;
  platform::TextBox* Cmnt = nullptr;
  platform::TextArea* Help = nullptr;
  platform::Button* Command1 = nullptr;
  platform::Button* Command2 = nullptr;
  platform::Timer* Timer1 = nullptr;
  platform::Label* Label14 = nullptr;
};

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_RECSHOW_H_
