#ifndef KESTO_KESTO_CLUSTER_CLUSTER_WINDOW_H_
#define KESTO_KESTO_CLUSTER_CLUSTER_WINDOW_H_

#include <deque>
#include <optional>
#include <string>

#include "kesto/cluster/cluster_feed.h"
#include "kesto/session/session.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/timer.h"

namespace kesto::cluster {

// The DX-cluster window: the newest spots first, one row each (UTC time,
// frequency, DX call, country, comment, spotter, mark), marked from the log
// as it is now. B steps the band filter, N shows only the needed (NEW and
// BAND), M steps the mode class; Enter takes the spot into the add form and,
// with a rig, tunes the radio there. Esc closes; the link stays.
class ClusterWindow : public platform::Form {
 public:
  ClusterWindow(session::Session& session, ClusterFeed& feed);
  ~ClusterWindow() override;

  // --- read by tests ---
  int shown_count() const { return static_cast<int>(rows_.size()); }
  const Spot& shown(int index) const { return rows_[static_cast<std::size_t>(index)].spot; }
  Mark shown_mark(int index) const { return rows_[static_cast<std::size_t>(index)].mark; }

 protected:
  void Create() override;
  void Load() override;
  void Closed() override;
  bool KeyPreview(int code, int modifiers) override;

 private:
  struct Row {
    Spot spot;
    Mark mark = Mark::kCall;
  };
  // The row of a spot, nothing when the filters leave it out.
  std::optional<Row> Judge(const Spot& spot) const;
  std::string RowText(const Row& row) const;
  void Rebuild();
  void NewSpot(const Spot& spot);
  void TakeSpot();
  void ShowFilters();
  void ShowStatus();

  session::Session& session_;
  ClusterFeed& feed_;
  std::deque<Row> rows_;  // as listed, newest first
  int band_filter_ = 0;   // 0 every band, else a BandIndex
  bool needed_only_ = false;
  awards::ModeClass class_filter_ = awards::ModeClass::kAll;
  std::string note_;  // what the last Enter said about the radio

  platform::Label* Heading = nullptr;
  platform::ListBox* SpotList = nullptr;
  platform::Label* Filters = nullptr;
  platform::Label* Keys = nullptr;
  platform::Label* Status = nullptr;
  platform::Timer* StatusTimer = nullptr;  // the link's state between spots
};

}  // namespace kesto::cluster

#endif  // KESTO_KESTO_CLUSTER_CLUSTER_WINDOW_H_
