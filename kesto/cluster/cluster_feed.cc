/*
 * Joins the cluster link, the list of recent spots and the worked-before tables for one session.
 * The constructor registers the warm-up, which builds the tables in slices, and opens a connection
 * if the environment names an endpoint. Spots from the connection pass through AddSpot into the
 * list and on to the listener. CallNote uses the same tables, with the heading files, to describe
 * a call.
 */
#include "kesto/cluster/cluster_feed.h"

#include <cstdio>
#include <cstdlib>

#include "kesto/headings/heading_table_reader.h"
#include "logdata/heading_table.h"
#include "logdata/numbers.h"
#include "logdata/text_helpers.h"
#include "platform/devices/clock.h"
#include "platform/files/file_names.h"

namespace kesto::cluster {
namespace {

constexpr std::string_view kDxccFileName = "DXCC.DAT";
constexpr std::size_t kNoteWidth = 72;
constexpr std::size_t kNoteCountryWidth = 24;
// Records read in one slice of the warm-up: about 2 ms of work, no more
// than a key may wait.
constexpr std::int32_t kWarmUpSlice = 4000;

std::optional<awards::DxccFile> ReadDxcc() {
  std::string error;
  if (!platform::FileExists(kDxccFileName)) return std::nullopt;
  return awards::DxccFile::Load(kDxccFileName, &error);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string MarkNote(const Judgement& judgement) {
  if (judgement.mark != Mark::kWorked || !judgement.history) {
    return std::string(MarkText(judgement.mark));
  }
  const CallHistory& h = *judgement.history;
  std::string note =
      h.count == 1 ? "worked 1 time" : "worked " + std::to_string(h.count) + " times";
  // The digits are read as year, month, day and printed month first: 20231105 reads "11-05-23".
  // Without a last date the note ends after the count.
  if (h.last > 0) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%02d", h.last / 100 % 100, h.last % 100,
                  h.last / 10000 % 100);
    note += ", last on ";
    note += date;
  }
  return note;
}

ClusterFeed::ClusterFeed(session::Session& session) : session_(session) {
  // Registered before the early returns below, so the tables are also built when no cluster is
  // set.
  platform::AddEventSource(&warm_up_);
  const std::string setting = Environment("KESTO_CLUSTER");
  if (setting.empty()) return;
  auto endpoint = platform::ParseRigEndpoint(setting);
  if (!endpoint) {
    setting_problem_ = "KESTO_CLUSTER=" + setting.substr(0, 30) + " is not HOST:PORT";
    return;
  }
  std::string login = LoginCall(Environment("KESTO_CLUSTER_LOGIN"));
  // The station's call is the fallback, also when the login setting holds only blanks.
  if (login.empty()) login = LoginCall(logdata::TrimBoth(session_.user_call));
  connection_ = std::make_unique<ClusterConnection>(*endpoint, login,
                                                    [this](const Spot& spot) { AddSpot(spot); });
}

ClusterFeed::~ClusterFeed() { platform::RemoveEventSource(&warm_up_); }

void ClusterFeed::WarmUp::OnTimeout() {
  bool changed = false;
  // The first step also creates the tables, and so reads DXCC.DAT. Until Step reports the end,
  // NextDelayMs stays 0 and the next slice follows at the next wait.
  done_ = feed_.tables().Step(feed_.session_.log, kWarmUpSlice, changed);
  if (done_) platform::RemoveEventSource(this);
}

WorkedTables& ClusterFeed::tables() {
  if (!tables_) tables_ = std::make_unique<WorkedTables>(ReadDxcc());
  return *tables_;
}

void ClusterFeed::AddSpot(const Spot& spot) {
  spots_.push_front(spot);
  if (spots_.size() > kMaxSpots) spots_.pop_back();
  // The listener gets the stored copy, after the list has been cut to its limit.
  if (listener_) listener_(spots_.front());
}

std::string ClusterFeed::StatusText() const {
  if (connection_) return connection_->StatusText();
  if (!setting_problem_.empty()) return setting_problem_;
  return "no cluster: KESTO_CLUSTER=HOST:PORT names one";
}

std::string ClusterFeed::Today() const {
  const platform::LocalTime now = session_.Clock().NowUtc();
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", now.year % 100, now.month % 100, now.day % 100);
  return text;
}

// The searches are tried in order, each cut to 10 characters and in upper case; the first match
// wins and empty ones are passed over.
std::string ClusterFeed::Heading(std::initializer_list<std::string_view> searches) {
  if (!platform::FileExists(logdata::kHeadingTableFile) ||
      !platform::FileExists(logdata::kHeadingIndexFile)) {
    return "";
  }
  headings::HeadingTableReader reader(session_.index);
  std::optional<std::int32_t> n;
  for (std::string_view search : searches) {
    if (search.empty()) continue;
    if ((n = reader.Match(logdata::UpperCase(std::string(search.substr(0, 10)))))) break;
  }
  if (!n) return "";
  auto line = reader.Line(*n);
  if (!line) return "";
  // Byte F8 is the degree sign in code page 437.
  return std::to_string(line->forward) + "\xF8 " + std::to_string(line->miles) + " mi " +
         std::to_string(line->kilometres) + " km";
}

std::string ClusterFeed::CallNote(std::string_view call, std::string_view freq) {
  // Brings in log changes first, so that the judgement counts contacts saved since the last note.
  RefreshTables();
  const Judgement judgement = tables().Judge(call, logdata::NumericValue(freq), Today());
  std::string note;
  auto add = [&note](std::string_view part) {
    if (part.empty()) return;
    if (!note.empty()) note += "  ";
    note += part;
  };
  add(tables().CountryName(judgement.country).substr(0, kNoteCountryWidth));
  // A call with "/" is heard from where its DXCC prefix is.
  const bool portable = call.find('/') != std::string_view::npos;
  // For a call with "/" the prefix is tried first, and the whole call only when the prefix has no
  // match.
  add(portable ? Heading({judgement.prefix, call}) : Heading({call}));
  add(MarkNote(judgement));
  // The mark stands last, so it is the part that loses text when the note is longer than 72
  // characters.
  return note.substr(0, kNoteWidth);
}

}  // namespace kesto::cluster
