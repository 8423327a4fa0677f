#ifndef KESTO_AWARDS_DXCC_H_
#define KESTO_AWARDS_DXCC_H_

#include <memory>
#include <optional>
#include <vector>

#include "kesto/awards/dxcc_file.h"
#include "kesto/awards/dxcc_tally.h"
#include "kesto/awards/mode_class.h"
#include "kesto/session/session.h"
#include "logdata/log_companion.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_area.h"
#include "platform/forms/text_box.h"

namespace kesto::awards {

// The DXCC window: for every country of DXCC.DAT, the bands worked and
// confirmed in the mode class chosen in Mode, with the totals. Computed
// afresh at every opening. A contact on a prefix that several countries share
// is settled by the operator in a choice panel, and the chosen country's name
// is written into the contact's Qth so the question is not asked again.
class DXCC : public platform::Form {
 public:
  explicit DXCC(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void Start();
  // False when DXCC.DAT is missing or malformed (the message was shown).
  bool LoadCounts(ModeClass mode_class);
  // The operator's country for a contact on a shared prefix; the country the
  // search found when the choice is bypassed with Esc.
  int ChooseCountry(const ScannedContact& contact, const DxccPlacement& placement);
  // Keeps a chosen country in the contact's companion fields (its Qth holds
  // the operator's own text); false when the companion cannot be written.
  bool KeepCountryInCompanion(const ScannedContact& contact, std::string_view country);
  void ShowChoicePanel(bool shown);
  void ShowPrefixes();
  void Print();

  session::Session& session_;
  bool loaded_counts_ = false;
  std::optional<DxccFile> file_;
  std::unique_ptr<DxccTally> tally_;
  std::vector<int> row_countries_;  // the country of each row, 0 for none
  logdata::Companion companion_;    // KESTO.ADX: countries chosen earlier, imported ones

  platform::Label* Label1 = nullptr;
  platform::ListBox* listDXCC = nullptr;
  platform::TextBox* textStatus = nullptr;
  platform::Button* buttonDONE = nullptr;
  platform::Button* buttonPRINT = nullptr;
  platform::TextArea* Info = nullptr;
  platform::ListBox* DupList = nullptr;
  platform::Label* DupLabel1 = nullptr;
  platform::Label* DupLabel2 = nullptr;
  platform::Label* DupLabel3 = nullptr;
};

// The heading of the window and its printout.
inline constexpr const char* kDxccHeading =
    "Country                        160  80  40  30  20  17  15  12  10  Any ";

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_DXCC_H_
