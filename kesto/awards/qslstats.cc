/*
 * Shows the QSL counters as text printed straight onto the form. The focus reaching Done triggers
 * ShowFigures, which reads the counters, has them laid out and prints each text at its place.
 */
#include "kesto/awards/qslstats.h"

#include "kesto/awards/qsl_figures.h"
#include "logbook/qsl_stats_file.h"
#include "platform/forms/label.h"

namespace kesto::awards {

using platform::Bounds;

Qslstats::Qslstats(session::Session& session) : Form("Qslstats"), session_(session) {
  SetCaption("QSL Statistics");
  SetGeometry(0, 0, 25, 80);
}

void Qslstats::Create() {
  DoneButton = &Add<platform::Button>("DoneButton", Bounds{19, 55, 1, 10}, "&Done");
  Add<platform::Label>("Label1", Bounds{15, 52, 1, 20}, "Use WAS and DXCC");
  Add<platform::Label>("Label2", Bounds{16, 52, 1, 20}, "for accurate");
  Add<platform::Label>("Label3", Bounds{17, 52, 1, 20}, "figures.");
  DoneButton->on_got_focus = [this] { ShowFigures(); };
  DoneButton->on_click = [this] { Unload(); };  // the next opening starts afresh
  SetCancelButton(DoneButton);
}


void Qslstats::ShowFigures() {
  // Cleared first, as a shorter figure would otherwise leave digits of a longer one behind.
  Cls();
  for (const PlacedText& text : QslStatisticsTexts(logbook::ReadQslCounters()))
    PrintAt(text.row, text.column, text.text);
}

}  // namespace kesto::awards
