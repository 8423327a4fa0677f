/*
 * Builds the main menu and wires its buttons to handlers that open other forms modally, run Briska
 * or hide the menu. Create lays out the controls, Load then fills in what depends on the session,
 * and Closed and the destructor take back the callbacks the menu lent to it. The cluster feed is
 * made at load and lives as long as the menu, so the call note works while other forms are open.
 */
#include "kesto/shell/mainmenu.h"

#include "kesto/awards/qsl.h"
#include "kesto/browse/brwsemod.h"
#include "kesto/cluster/cluster_window.h"
#include "kesto/entry/recovery.h"
#include "kesto/entry/recshow.h"
#include "kesto/headings/beam.h"
#include "kesto/labels/label.h"
#include "kesto/maint/maint.h"
#include "kesto/reports/printlog.h"
#include "kesto/shell/scr.h"
#include "logdata/text_helpers.h"
#include "platform/devices/child_program.h"
#include "platform/forms/dialogs.h"

namespace kesto::shell {

std::string MainmenuCaption(const std::string& user_call) {
  return "Main Menu KESTO - Version " KESTO_VERSION + std::string(30, ' ') + logdata::TrimBoth(user_call);
}

Mainmenu::Mainmenu(session::Session& session) : Form("Mainmenu"), session_(session) {
  // Stands only until Load replaces it with the caption that carries the station's call.
  SetCaption("KESTO Main Menu - Version 3.06");
  SetGeometry(1, 2, 23, 76);
}

// The note function holds a bare pointer to the feed, which dies with this menu, so it must not
// outlive it in the session.
Mainmenu::~Mainmenu() { session_.call_note = nullptr; }

// The trailing underscore keeps the name apart from the AddButton member, since a class cannot
// have both under one name.
platform::Button& Mainmenu::AddButton_(const char* name, platform::Bounds bounds,
                                       const char* caption) {
  return Add<platform::Button>(name, bounds, caption);
}

void Mainmenu::Create() {
  using platform::Bounds;
  // Left column: the log; right column: the rest. Tab order is the order below.
  AddButton = &AddButton_("AddButton", Bounds{2, 4, 1, 32}, "&Add log entry");
  PrintButton = &AddButton_("PrintButton", Bounds{6, 4, 1, 32}, "&Print log file");
  RecoverButton = &AddButton_("RecoverButton", Bounds{8, 4, 1, 32}, "&Recover deleted log entry");
  LabelsButton = &AddButton_("LabelsButton", Bounds{10, 4, 1, 32}, "&Labels print");
  MaintenaceButton = &AddButton_("MaintenaceButton", Bounds{12, 4, 1, 32}, "&Maintenance ");
  ScreenButton = &AddButton_("ScreenButton", Bounds{2, 40, 1, 32}, "&Screen colors");
  HeadingsButton = &AddButton_("HeadingsButton", Bounds{4, 40, 1, 32}, "&Headings - antenna");
  ExitButton = &AddButton_("ExitButton", Bounds{18, 24, 1, 26}, "&Exit or press <Esc>");
  BrowseButton = &AddButton_("BrowseButton", Bounds{4, 4, 1, 32}, "&Browse log file Edit-Delete");
  BriskaButton = &AddButton_("BriskaButton", Bounds{8, 40, 1, 32}, "&Briska");
  QSLButton = &AddButton_("QSLButton", Bounds{6, 40, 1, 32}, "&QSL/DXCC/WAS control");
  ClusterButton = &AddButton_("ClusterButton", Bounds{10, 40, 1, 32}, "DX &Cluster spots");

  AddButton->on_click = [this] { AddLoop(); };
  PrintButton->on_click = [this] {
    reports::Printlog printlog(session_);
    printlog.ShowModal();
  };
  RecoverButton->on_click = [this] {
    entry::Recovery recovery(session_);
    recovery.ShowModal();
  };
  LabelsButton->on_click = [this] {
    labels::Label form(session_);
    form.ShowModal();
  };
  MaintenaceButton->on_click = [this] {
    maint::Maint form(session_);
    form.ShowModal();
  };
  ScreenButton->on_click = [this] { ScreenColours(); };
  HeadingsButton->on_click = [this] { headings::ShowHeadingWindow(session_); };
  ExitButton->on_click = [this] { Hide(); };
  BrowseButton->on_click = [this] { browse::BrowseModeLoop(session_); };
  BriskaButton->on_click = [this] { RunBriska(); };
  QSLButton->on_click = [this] {
    awards::Qsl qsl(session_);
    qsl.ShowModal();
  };
  StatusRow = &Add<platform::Label>("StatusRow", Bounds{20, 2, 1, 72}, "");
  // The handler dereferences the feed, so Load must have run before the first click.
  ClusterButton->on_click = [this] {
    cluster::ClusterWindow window(session_, *cluster_feed_);
    window.ShowModal();
  };
  SetCancelButton(ExitButton);
}

void Mainmenu::Load() {
  BriskaButton->SetEnabled(platform::FindBriska().has_value());
  SetCaption(MainmenuCaption(session_.user_call));
  SetBackColour(session_.form_back_colour());
  // Shows news that came before the menu loaded. The text is cut to the 72 columns of the row; a
  // shorter one is kept whole.
  StatusRow->SetText(session_.status_notice.substr(0, 72));
  session_.status_row = [this](const std::string& text) { StatusRow->SetText(text.substr(0, 72)); };
  StartClusterFeed();
}

void Mainmenu::StartClusterFeed() {
  // A second load keeps the existing feed, and with it the pointer that the note function holds.
  if (cluster_feed_) return;
  cluster_feed_ = std::make_unique<cluster::ClusterFeed>(session_);
  session_.call_note = [feed = cluster_feed_.get()](std::string_view call, std::string_view freq) {
    return feed->CallNote(call, freq);
  };
}

// The callback captures this menu; left in place, a later Notify would write to the row of a
// closed form.
void Mainmenu::Closed() { session_.status_row = nullptr; }

// Opens a new add form for as long as the last one leaves kAdd. The state is set before each form,
// so the form itself must leave another value, such as kCancelled (99), to end the loop.
void Mainmenu::AddLoop() {
  do {
    session_.form_state = session::form_state::kAdd;
    entry::RecShow form(session_);
    form.ShowModal();
  } while (session_.form_state == session::form_state::kAdd);
}

void Mainmenu::ScreenColours() {
  Scr scr(session_);
  scr.ShowModal();
  // Scr writes a saved choice to the control record but not to the session's table, so the record
  // is read again here before the menu takes its own two colours from that table.
  ApplyStoredColours(session_);
  SetForeColour(session_.form_text_colour());
  SetBackColour(session_.form_back_colour());
  Refresh();
}

void Mainmenu::RunBriska() {
  // Looks for the program again, because the button's state dates from the last load and the
  // program may have gone since.
  if (auto briska = platform::FindBriska()) {
    platform::RunChild({*briska});
    Refresh();
    return;
  }
  platform::MessageBox("Sorry BRISKA is not on your system.", platform::kMbOk, "");
}

}  // namespace kesto::shell
