/*
 * Lists the feed's spots newest first, as far as the filters let them through, and opens the add
 * form on the one chosen. rows_ and the list box hold the same spots in the same order, so one
 * index serves both, and code that changes one must change the other alike. Rebuild refills both
 * from the feed, while NewSpot, the listener set by Load, puts a single spot on top. Closed and
 * the destructor clear that listener, because it holds `this`.
 */
#include "kesto/cluster/cluster_window.h"

#include <cstdio>

#include "logbook/band_table.h"
#include "kesto/cluster/sub_band.h"
#include "kesto/entry/recshow.h"
#include "logdata/log_record.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/rig.h"

namespace kesto::cluster {
namespace {

using platform::Bounds;
namespace key = platform::key;

constexpr int kListRows = 16;
// Indexed by band_filter_, so it needs an entry for each value up to logbook::kBandCount; for 0
// ShowFilters writes "all" instead.
constexpr const char* kBandNames[] = {"Other", "160 m", "80 m", "40 m", "30 m",
                                      "20 m",  "17 m",  "15 m", "12 m", "10 m"};

// Cuts or pads to exactly `width` bytes; the columns line up because code page 437 has one byte a
// character.
std::string Cell(std::string_view text, std::size_t width) {
  std::string cell(text.substr(0, width));
  cell.resize(width, ' ');
  return cell;
}

std::string FrequencyText(double khz) {
  char text[24];
  std::snprintf(text, sizeof text, "%8.1f", khz);
  return text;
}

std::string_view ClassName(awards::ModeClass mode_class) {
  switch (mode_class) {
    case awards::ModeClass::kCw:
      return "CW";
    case awards::ModeClass::kVoice:
      return "Phone";
    case awards::ModeClass::kDigital:
      return "Digital";
    default:
      return "All";
  }
}

}  // namespace

ClusterWindow::ClusterWindow(session::Session& session, ClusterFeed& feed)
    : Form("Cluster"), session_(session), feed_(feed) {
  SetCaption("DX cluster spots");
  SetGeometry(1, 2, 23, 76);
}

ClusterWindow::~ClusterWindow() { feed_.SetListener(nullptr); }

void ClusterWindow::Create() {
  using platform::Label;
  // The widths 4, 8, 12, 14, 15, 9 and 4 with six blanks between them make 72, the label's width;
  // RowText must use the same ones.
  Heading = &Add<Label>("Heading", Bounds{0, 1, 1, 72},
                        Cell("UTC", 4) + " " + "Freq kHz" + " " + Cell("DX call", 12) + " " +
                            Cell("Country", 14) + " " + Cell("Comment", 15) + " " +
                            Cell("Spotter", 9) + " " + "Mark");
  SpotList = &Add<platform::ListBox>("SpotList", Bounds{1, 1, kListRows, 73});
  Filters = &Add<Label>("Filters", Bounds{18, 1, 1, 72}, "");
  Keys = &Add<Label>("Keys", Bounds{19, 1, 1, 72},
                     "B band  N needed only  M mode  <Enter> log the spot  <Esc> close");
  Status = &Add<Label>("Status", Bounds{20, 1, 1, 72}, "");
  SpotList->on_key_press = [this](int& k) {
    if (k == key::kEnter) {
      k = 0;
      TakeSpot();
    }
  };
  SpotList->on_double_click = [this] { TakeSpot(); };
  StatusTimer = &Add<platform::Timer>("StatusTimer", 1000);
  StatusTimer->on_timer = [this] { ShowStatus(); };
}

void ClusterWindow::Load() {
  SetBackColour(session_.form_back_colour());
  feed_.SetListener([this](const Spot& spot) { NewSpot(spot); });
  StatusTimer->SetTimerEnabled(true);
  Rebuild();
}

void ClusterWindow::Closed() { feed_.SetListener(nullptr); }

std::optional<ClusterWindow::Row> ClusterWindow::Judge(const Spot& spot) const {
  if (band_filter_ != 0 && logbook::BandIndex(spot.khz) != band_filter_) return std::nullopt;
  // A frequency outside the band plan has the class kAll, which equals no chosen class, so such a
  // spot shows only while the mode filter is off.
  if (class_filter_ != awards::ModeClass::kAll && SubBandClass(spot.khz) != class_filter_) {
    return std::nullopt;
  }
  Row row{spot, feed_.tables().Judge(spot.call, spot.khz, feed_.Today()).mark};
  if (needed_only_ && row.mark != Mark::kNew && row.mark != Mark::kBand) return std::nullopt;
  return row;
}

std::string ClusterWindow::RowText(const Row& row) const {
  const Spot& s = row.spot;
  const int country = feed_.tables().CountryOf(s.call, feed_.Today());
  return Cell(s.time, 4) + " " + FrequencyText(s.khz) + " " + Cell(s.call, 12) + " " +
         Cell(feed_.tables().CountryName(country), 14) + " " + Cell(s.comment, 15) + " " +
         Cell(s.spotter, 9) + " " + std::string(MarkText(row.mark));
}

void ClusterWindow::Rebuild() {
  feed_.RefreshTables();
  // The selection is kept by position, not by spot, and is read before Clear: index 7 in a list
  // that shrinks to three rows becomes 2, and -1 becomes 0. An empty list is left out because
  // std::clamp does not allow an upper bound below the lower one.
  const int selected = SpotList->list_index();
  rows_.clear();
  SpotList->Clear();
  for (const Spot& spot : feed_.spots()) {
    if (auto row = Judge(spot)) {
      SpotList->AddItem(RowText(*row));
      rows_.push_back(std::move(*row));
    }
  }
  if (!rows_.empty()) SpotList->SetListIndex(std::clamp(selected, 0, shown_count() - 1));
  ShowFilters();
  ShowStatus();
}

// Rebuild draws from feed_.spots(), so the feed must have stored the spot before it calls here, or
// the early return would lose it.
void ClusterWindow::NewSpot(const Spot& spot) {
  // A contact appended meanwhile (another program's) changes older marks too.
  if (feed_.RefreshTables()) return Rebuild();
  if (auto row = Judge(spot)) {
    // Read before the insertion shifts the list. A reader at the top stays on the newest spot; for
    // one who has scrolled down the top index moves on, from 5 to 6, to keep the same rows in
    // view.
    const bool watching_newest = SpotList->list_index() <= 0 && SpotList->top_index() == 0;
    SpotList->AddItem(RowText(*row), 0);
    rows_.insert(rows_.begin(), std::move(*row));
    if (rows_.size() > kMaxSpots) {
      rows_.pop_back();
      SpotList->RemoveItem(SpotList->ListCount() - 1);
    }
    if (watching_newest) {
      SpotList->SetListIndex(0);
    } else if (SpotList->top_index() > 0) {
      SpotList->SetTopIndex(SpotList->top_index() + 1);
    }
  }
  ShowStatus();
}

void ClusterWindow::TakeSpot() {
  const int index = SpotList->list_index();
  if (index < 0 || index >= shown_count()) return;
  const Spot spot = rows_[static_cast<std::size_t>(index)].spot;
  note_.clear();
  platform::Rig& rig = session_.Rig();
  if (rig.Configured()) {
    // Rounded to the nearest hertz, as 14025.3 * 1000 may come out a hair under 14025300 and would
    // be cut to 14025299. The parser takes up to 250e9 Hz, too much for 32 bits.
    const auto hz = static_cast<std::int64_t>(spot.khz * 1000 + 0.5);
    if (!rig.Tune(hz, SubBandRigMode(spot.khz))) note_ = "the radio did not take the frequency";
  }
  char freq[24];
  std::snprintf(freq, sizeof freq, "%.2f", spot.khz);
  logdata::SetText(session_.log.current(), logdata::field::Freq, freq);
  // The session carries the call and the form state to RecShow, so both are set before the form is
  // built; the call is cleared afterwards so that it does not linger.
  session_.proposed_call = spot.call;
  session_.form_state = session::form_state::kAdd;
  {
    entry::RecShow form(session_);
    form.ShowModal();
  }
  session_.proposed_call.clear();
  Rebuild();
}

void ClusterWindow::ShowFilters() {
  std::string text = "Band: ";
  text += band_filter_ == 0 ? "all" : kBandNames[band_filter_];
  text += "   Needed only: ";
  text += needed_only_ ? "yes" : "no";
  text += "   Mode: ";
  text += ClassName(class_filter_);
  text += "   Spots: " + std::to_string(shown_count());
  Filters->SetText(text);
}

void ClusterWindow::ShowStatus() {
  std::string text = feed_.StatusText();
  if (!note_.empty()) text += "; " + note_;
  Status->SetText(text.substr(0, 72));
  ShowFilters();
}

bool ClusterWindow::KeyPreview(int code, int modifiers) {
  if (code == key::kEscape) {
    Hide();
    return true;
  }
  // Alt and Ctrl combinations pass on, so Alt+B does not step the band.
  if (modifiers & (platform::kAlt | platform::kCtrl)) return false;
  switch (code) {
    case 'b':
    case 'B':
      band_filter_ = (band_filter_ + 1) % (logbook::kBandCount + 1);
      break;
    case 'n':
    case 'N':
      needed_only_ = !needed_only_;
      break;
    case 'm':
    case 'M':
      class_filter_ = class_filter_ == awards::ModeClass::kAll     ? awards::ModeClass::kCw
                      : class_filter_ == awards::ModeClass::kCw    ? awards::ModeClass::kVoice
                      : class_filter_ == awards::ModeClass::kVoice ? awards::ModeClass::kDigital
                                                                   : awards::ModeClass::kAll;
      break;
    default:
      return false;
  }
  Rebuild();
  return true;
}

}  // namespace kesto::cluster
