#include "kesto/awards/was.h"

#include "kesto/awards/award_listing.h"
#include "kesto/awards/log_scan.h"
#include "kesto/awards/mode.h"
#include "kesto/awards/was_tally.h"
#include "platform/forms/dialogs.h"

namespace kesto::awards {

using platform::Bounds;

Was::Was(session::Session& session) : Form("Was"), session_(session) { SetGeometry(0, 0, 25, 80); }

void Was::Create() {
  Label1 = &Add<platform::Label>("Label1", Bounds{0, 1, 1, 76}, kWasHeading);
  Add<platform::Label>("Label2", Bounds{19, 1, 1, 8}, "Format:");
  Add<platform::Label>("Label3", Bounds{20, 1, 1, 8}, "QSO/QSL");
  // A progress and hint line: shown, never focused, so that the list is the
  // control that gets the first focus and starts the load.
  textWAS = &Add<platform::TextBox>("textWAS", Bounds{19, 12, 1, 50});
  textWAS->SetLocked(true);
  textWAS->SetTabStop(false);
  listWAS = &Add<platform::ListBox>("listWAS", Bounds{1, 1, 17, 76});
  buttonDONE = &Add<platform::Button>("buttonDONE", Bounds{21, 20, 1, 10}, "&Done");
  buttonPRINT = &Add<platform::Button>("buttonPRINT", Bounds{21, 46, 1, 11}, "&Print");

  listWAS->on_got_focus = [this] { Start(); };
  // Closing unloads the window: the next opening loads, chooses and counts afresh.
  buttonDONE->on_click = [this] { Unload(); };
  buttonPRINT->on_click = [this] { Print(); };
  SetCancelButton(buttonDONE);
}

void Was::Load() {
  loaded_counts_ = false;
  SetCaption("Worked All States");
}

void Was::Start() {
  if (loaded_counts_) return;
  loaded_counts_ = true;
  const ModeClass mode_class = ChooseModeClass(session_);
  if (mode_class == ModeClass::kCancelled) {
    Unload();
    return;
  }
  SetCaption(AwardTitle("Worked All States", mode_class));
  LoadCounts(mode_class);
}

void Was::LoadCounts(ModeClass mode_class) {
  textWAS->SetText("Initializing");
  listWAS->Clear();
  // The same records as the DXCC window: every stored contact, deleted ones
  // too, as labels and reports also read them.
  WasTally tally;
  LogScan(session_.log)
      .Run(
          mode_class,
          [this](std::int32_t n, std::int32_t total) {
            textWAS->SetText("Reading log entry " + std::to_string(n) + " of " +
                             std::to_string(total));
            Refresh();
          },
          [&tally](const ScannedContact& contact) { tally.Count(contact); });
  for (const std::string& row : tally.Rows()) listWAS->AddItem(row);
  textWAS->SetText("Press <Esc> when done");
  listWAS->SetListIndex(0);
}

void Was::Print() {
  std::vector<std::string> rows;
  for (int i = 0; i < listWAS->ListCount(); ++i) rows.push_back(listWAS->List(i));
  const std::string heading = "     " + std::string(kWasHeading).substr(1);
  const std::string bytes =
      ListingBytes(heading, std::string(6, ' ') + std::string(71, '='), std::string(6, ' '), rows);
  if (!PrintListing(bytes)) {
    platform::MessageBox("Open failure of your printer", platform::kMbOk, "Print WAS listing");
  }
  listWAS->SetFocus();
}

}  // namespace kesto::awards
