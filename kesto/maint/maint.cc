#include "kesto/maint/maint.h"

#include <string>

#include "index/log_index.h"
#include "platform/forms/dialogs.h"
#include "platform/terminal/fatal.h"
#include "platform/forms/label.h"

namespace kesto::maint {
namespace {
constexpr int kScreenWidth = 80;

std::string Counted(std::int32_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string MaintSummary(const MaintOutcome& outcome) {
  const std::int32_t kept = outcome.records > 1 ? outcome.records - 1 : 0;
  return "Maintenance finished: " + Counted(kept, "contact", "contacts") + " kept, " +
         Counted(outcome.purged, "deleted contact", "deleted contacts") + " removed for good.";
}

// The form covers the screen, so its text lines are the screen's.
Maint::Maint(session::Session& session, MaintSettings settings)
    : Form("Maint"), session_(session), settings_(std::move(settings)) {
  SetCaption("");
  SetGeometry(0, 0, 25, kScreenWidth);
}

void Maint::Create() {
  using platform::Bounds;
  using platform::Label;
  Command1 = &Add<platform::Button>("Command1", Bounds{18, 20, 1, 14}, "&Continue");
  Command2 = &Add<platform::Button>("Command2", Bounds{18, 44, 1, 14}, "&Exit");
  Add<Label>("Label1", Bounds{2, 29, 1, 20}, "Log File Maintenance");
  Add<Label>("Label2", Bounds{5, 8, 1, 62}, "This performs three functions on your log file:");
  Add<Label>("Label3", Bounds{7, 8, 1, 62}, "1. Purges all logically deleted records");
  Add<Label>("Label4", Bounds{8, 8, 1, 70},
             "2. Re-sorts your log file into the proper order for date searching");
  Add<Label>("Label5", Bounds{9, 8, 1, 70},
             "3. If you have added QSOs via an external program, such as TANDU,");
  Add<Label>("Label6", Bounds{10, 11, 1, 62}, "the statistics are re-generated with this function.");
  // Either button answers a click or any key pressed on it.
  Command1->on_click = [this] { Run(); };
  Command1->on_key_press = [this](int& key) {
    key = 0;
    Run();
  };
  Command2->on_click = [this] { Hide(); };
  Command2->on_key_press = [this](int& key) {
    key = 0;
    Hide();
  };
  SetCancelButton(Command2);
}

void Maint::Load() { SetBackColour(session_.form_back_colour()); }

void Maint::Run() {
  Command1->SetEnabled(false);
  Command2->SetEnabled(false);
  session_.logbook.CloseFiles();
  MaintOutcome outcome = RunMaintenance(*this, settings_);
  if (outcome.pending) {
    // Old and new files side by side: no contact may go into either until
    // the next start has finished the replacement.
    platform::MessageBox(outcome.message, platform::kMbOk, outcome.title);
    platform::FatalExit("kesto: " + outcome.message);
  }
  // Otherwise the files under these names are the log now, old or new.
  session_.logbook.OpenFiles();
  if (outcome.replaced) {
    platform::MessageBox(MaintSummary(outcome), platform::kMbOk, "Log File Maintenance");
  } else {
    platform::MessageBox(outcome.message, platform::kMbOk, outcome.title);
  }
  Hide();
}

void Maint::Show(int line, std::string_view text) {
  Clear(line);
  int column = (kScreenWidth - static_cast<int>(text.size())) / 2;
  // Lines and columns count from 1 on the screen, from 0 inside the border.
  PrintAt(line - 2, column > 1 ? column - 2 : 0, text);
  Refresh();
}

void Maint::Clear(int line) { PrintAt(line - 2, 0, std::string(kScreenWidth - 2, ' ')); }

}  // namespace kesto::maint
