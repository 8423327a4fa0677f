#ifndef KESTO_KESTO_CLUSTER_CLUSTER_FEED_H_
#define KESTO_KESTO_CLUSTER_CLUSTER_FEED_H_

// What a KESTO run keeps of the DX cluster: the connection named by
// KESTO_CLUSTER (HOST:PORT; KESTO_CLUSTER_LOGIN overrides the station's call
// as the login), the newest spots (at most kMaxSpots), and the worked-before
// tables of the log with DXCC.DAT, which also give the add form its note on
// a call. The main menu owns it for the run, so the link stays while the
// window is closed.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kesto/cluster/cluster_connection.h"
#include "kesto/cluster/spot_line.h"
#include "kesto/cluster/worked_tables.h"
#include "kesto/session/session.h"

namespace kesto::cluster {

inline constexpr std::size_t kMaxSpots = 5000;

class ClusterFeed {
 public:
  // With KESTO_CLUSTER set, starts connecting. The tables read DXCC.DAT of
  // the current directory (none: calls only) when first used.
  explicit ClusterFeed(session::Session& session);
  ~ClusterFeed();
  ClusterFeed(const ClusterFeed&) = delete;
  ClusterFeed& operator=(const ClusterFeed&) = delete;

  // The tables brought up to the log; true when they changed.
  bool RefreshTables() { return tables().Refresh(session_.log); }
  // Made at the first use, so that a start of KESTO reads no DXCC.DAT.
  WorkedTables& tables();
  // Newest first.
  const std::deque<Spot>& spots() const { return spots_; }
  // Keeps a spot (the oldest dropped beyond kMaxSpots) and tells the listener.
  void AddSpot(const Spot& spot);
  // Called with each new spot while set (the open window); nullptr clears it.
  void SetListener(std::function<void(const Spot&)> listener) { listener_ = std::move(listener); }

  ClusterConnection* connection() { return connection_.get(); }
  // The connection's state, or why there is none.
  std::string StatusText() const;

  // Today's UTC date as "yymmdd", the date a spot is judged for.
  std::string Today() const;

  // The add form's note on `call` for the frequency box's text: country,
  // beam heading and distance (with the heading files), and the mark.
  std::string CallNote(std::string_view call, std::string_view freq);

 private:
  // "282° 4904 mi 7892 km" for the first of `searches` the heading table
  // has; "" without the heading files or a line.
  std::string Heading(std::initializer_list<std::string_view> searches);

  session::Session& session_;
  std::unique_ptr<WorkedTables> tables_;
  std::unique_ptr<ClusterConnection> connection_;
  // Builds the tables in slices while the forms wait for keys, so the first
  // mark or note on a big log does not wait for the whole log.
  class WarmUp : public platform::EventSource {
   public:
    explicit WarmUp(ClusterFeed& feed) : feed_(feed) {}
    int fd() const override { return -1; }
    void OnReadable() override {}
    int NextDelayMs() const override { return done_ ? -1 : 0; }
    void OnTimeout() override;

   private:
    ClusterFeed& feed_;
    bool done_ = false;
  };

  std::string setting_problem_;
  WarmUp warm_up_{*this};
  std::deque<Spot> spots_;
  std::function<void(const Spot&)> listener_;
};

// "worked 3 times, last on 05-12-24" for a history; the mark's own text for
// the other marks.
std::string MarkNote(const Judgement& judgement);

}  // namespace kesto::cluster

#endif  // KESTO_KESTO_CLUSTER_CLUSTER_FEED_H_
