// The cluster window over a big log while spots stream in at 500 a second
// from a sender on loopback (the calls of the log itself, on frequencies all
// over the bands), with the operator moving through the list: how long from
// a line's sending to its row marked in the window, and how long each key
// takes. Also the tables' build from the log, a mark alone, and the add
// form's note on a call.
//
//   build/bin/cluster_bench DIR [SECONDS]
//
// DIR holds a log (KESTO.DAT, as demolog makes it) and DXCC.DAT.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kesto/cluster/cluster_feed.h"
#include "kesto/cluster/cluster_window.h"
#include "kesto/session/session.h"
#include "logdata/mapped_log.h"
#include "logdata/text_helpers.h"
#include "platform/devices/clock.h"
#include "platform/terminal/event_sources.h"
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/input_event.h"
#include "platform/forms/ui.h"

namespace {

using namespace kesto;
using Clock = std::chrono::steady_clock;
constexpr int kSpotsPerSecond = 500;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

struct Figures {
  std::vector<double> ms;
  void Print(const char* what, double goal_ms) {
    if (ms.empty()) {
      std::printf("%-36s none\n", what);
      return;
    }
    std::sort(ms.begin(), ms.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [&](double v) { return v > goal_ms; });
    std::printf("%-36s %8zu %9.3f %9.3f %9.3f %9.3f %8ld\n", what, ms.size(), ms[ms.size() / 2],
                ms[ms.size() * 99 / 100], ms.back(), goal_ms, static_cast<long>(over));
  }
};

// Every distinct call of the log, for spots of stations the log knows.
std::vector<std::string> LogCalls() {
  logdata::MappedLog log;
  std::string error;
  std::vector<std::string> calls;
  if (!log.Open("KESTO.DAT", &error)) return calls;
  for (std::int32_t n = 2; n <= log.count(); n += 97) {
    calls.emplace_back(logdata::TrimRight(logdata::StoredText(log.At(n), logdata::field::Call)));
  }
  std::sort(calls.begin(), calls.end());
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  return calls;
}

// A spot line with the moment it was sent in its comment.
std::string SpotLine(const std::string& call, double khz) {
  char line[160];
  std::snprintf(line, sizeof line, "DX de BENCH-#:  %9.1f  %-12s t%lld %26s 1234Z\r\n", khz,
                call.c_str(), NowNs(), "");
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: cluster_bench DIR [SECONDS]\n");
    return 2;
  }
  const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
  std::filesystem::current_path(argv[1]);
  platform::ManualClock clock({2024, 6, 1, 12, 0, 0});
  platform::SetClock(&clock);
  platform::HeadlessTerminal terminal(clock);
  platform::Ui::Get().Attach(&terminal);
  session::Session session;
  session.log.Open();
  std::printf("log of %d contacts\n", session.log.RecordCount() - 1);
  const std::vector<std::string> calls = LogCalls();
  if (calls.empty()) return 1;

  // The sender: a listening socket on loopback, 500 lines a second.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener, 1);
  socklen_t size = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  const std::string endpoint = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  setenv("KESTO_CLUSTER", endpoint.c_str(), 1);
  std::atomic<long> sent{0};
  std::atomic<bool> window_open{false};
  std::thread sender([&] {
    int fd = accept(listener, nullptr, nullptr);
    // The stream starts with the window, so no line waits for the figures
    // taken before it.
    while (!window_open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::mt19937 random(7);
    const double bands[][2] = {{1800, 2000},   {3500, 4000},   {7000, 7300},   {10100, 10150},
                               {14000, 14350}, {18068, 18168}, {21000, 21450}, {24890, 24990},
                               {28000, 29700}, {50000, 54000}};
    const auto start = Clock::now();
    const long total = static_cast<long>(seconds) * kSpotsPerSecond;
    for (long n = 0; n < total; ++n) {
      std::this_thread::sleep_until(start +
                                    std::chrono::microseconds(n * 1000000 / kSpotsPerSecond));
      const auto& band = bands[random() % 10];
      const double khz = band[0] + (random() % static_cast<int>((band[1] - band[0]) * 10)) / 10.0;
      const std::string line = SpotLine(calls[random() % calls.size()], khz);
      if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) <= 0) break;
      ++sent;
    }
    close(fd);
  });

  const auto build_start = Clock::now();
  cluster::ClusterFeed feed(session);
  feed.RefreshTables();
  const double build_ms = Ms(Clock::now() - build_start);
  std::printf("tables built from the log in %.1f ms (%zu distinct calls)\n", build_ms,
              feed.tables().distinct_calls());

  // The warm-up's slices (with DXCC.DAT), as the forms' wait serves them.
  Figures slices;
  {
    std::string error;
    cluster::WorkedTables warm(awards::DxccFile::Load("DXCC.DAT", &error));
    bool changed = false;
    for (bool done = false; !done;) {
      const auto t = Clock::now();
      done = warm.Step(session.log, 4000, changed);
      slices.ms.push_back(Ms(Clock::now() - t));
    }
  }

  // Marks alone, and the add form's note.
  Figures judge, note;
  for (int i = 0; i < 100000; ++i) {
    const std::string& call = calls[static_cast<std::size_t>(i * 7919) % calls.size()];
    const auto t = Clock::now();
    cluster::Judgement j = feed.tables().Judge(call, 14000 + i % 350, "240601");
    judge.ms.push_back(Ms(Clock::now() - t));
    if (j.country < 0) std::printf(" ");
  }
  for (int i = 0; i < 2000; ++i) {
    const std::string& call = calls[static_cast<std::size_t>(i * 104729) % calls.size()];
    const auto t = Clock::now();
    std::string text = feed.CallNote(call, "14025.00");
    note.ms.push_back(Ms(Clock::now() - t));
    if (text.size() > 72) std::printf(" ");
  }

  // The window: between keys the operator pauses 20 ms, while the spots are
  // served: in the first half of the run the wait is the terminal's (poll on
  // the link), in the second the link is polled without waiting so that each
  // turn of it can be timed alone. Each row's delay is taken when the turn
  // that served it returns
  // (so it is an upper bound: line sent, received, parsed, marked, listed,
  // with the scheduling of two threads on a shared machine in it). A turn is
  // one serving of the link: its reads, lines, marks and rows.
  cluster::ClusterWindow window(session, feed);
  Figures spot_delay, spot_delay_polled, keys, turns;
  long long last_seen_ns = 0;
  long rows_timed = 0;
  auto take_new_rows = [&](Figures& delays) {
    const long long now_ns = NowNs();
    long long newest = last_seen_ns;
    for (int i = 0; i < window.shown_count(); ++i) {
      const std::string& comment = window.shown(i).comment;
      if (comment.size() < 2 || comment[0] != 't') break;
      const long long t = std::atoll(comment.c_str() + 1);
      if (t <= last_seen_ns) break;
      newest = std::max(newest, t);
      delays.ms.push_back(static_cast<double>(now_ns - t) / 1e6);
      ++rows_timed;
    }
    last_seen_ns = newest;
  };
  Clock::time_point key_start{};
  const int pairs = seconds * 1000 / 20;
  for (int k = 0; k < pairs; ++k) {
    terminal.Then([&, k](platform::HeadlessTerminal&) {
      window_open = true;
      if (key_start != Clock::time_point{}) keys.ms.push_back(Ms(Clock::now() - key_start));
      const auto pause_end = Clock::now() + std::chrono::milliseconds(20);
      while (Clock::now() < pause_end) {
        if (k < pairs / 2) {  // waiting in poll, as the terminal does
          platform::PumpEventSources(2);
          take_new_rows(spot_delay);
          continue;
        }
        const auto turn_start = Clock::now();
        if (platform::PumpEventSources(0) > 0) {
          turns.ms.push_back(Ms(Clock::now() - turn_start));
          take_new_rows(spot_delay_polled);
        } else {
          std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
      }
      key_start = Clock::now();
    });
    const int cycle = k % 40;  // down the list, then back up
    terminal.Key(cycle < 10   ? platform::key::kDown
                 : cycle < 20 ? platform::key::kPageDown
                 : cycle < 30 ? platform::key::kUp
                              : platform::key::kPageUp);
  }
  terminal.Then(
      [&](platform::HeadlessTerminal&) { keys.ms.push_back(Ms(Clock::now() - key_start)); });
  terminal.Key(platform::key::kEscape);
  window.ShowModal();
  sender.join();
  close(listener);

  std::printf("spots sent %ld, rows timed %ld, spots kept %zu, state: %s\n", sent.load(),
              rows_timed, feed.spots().size(), feed.StatusText().c_str());
  std::printf("%-36s %8s %9s %9s %9s %9s %8s\n", "ms", "count", "median", "p99", "worst", "goal",
              "over");
  slices.Print("a warm-up slice (4,000 records)", 2.0);
  judge.Print("mark of a spot (tables only)", 1.0);
  note.Print("add form's note on a call", 1.0);
  spot_delay.Print("line sent -> marked row (1st half)", 1.0);
  turns.Print("a turn of the link (2nd half)", 1.0);
  spot_delay_polled.Print("line sent -> marked row (2nd half)", 1.0);
  keys.Print("key in the open window (+redraw)", 2.0);
  platform::Ui::Get().Attach(nullptr);
  session.log.Close();
  return 0;
}
