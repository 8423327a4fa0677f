// Contacts from WSJT-X on a large log, each QSO Logged datagram timed from
// its sending to its contact standing in the log (the status row's notice):
//   1. a burst: MESSAGES datagrams sent at once before KESTO reads any (the
//      socket buffer must hold them all), then served; the time per contact
//      is the time between one notice and the next;
//   2. paced: MESSAGES datagrams sent by another thread one a millisecond
//      while KESTO serves the socket as the forms' event wait does; the time
//      is from each datagram's sending to its notice.
//   3. idle: one round of the event wait with nothing to read (what the
//      forms' key handling pays for the socket), against the same round
//      without the listener.
// Every contact must be logged (none lost) and each within 5 ms.
//
//   wsjtx_bench LOG_DIR [MESSAGES]
// LOG_DIR holds a log demolog made; the benchmark appends to it.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "logbook/logbook.h"
#include "kesto/session/session.h"
#include "kesto/wsjtx/wsjtx_link.h"
#include "logdata/control_record.h"
#include "platform/terminal/event_sources.h"
#include "platform/terminal/headless_session.h"
#include "wsjtx/tests/datagram_builder.h"
#include "wsjtx/tests/udp_daemon.h"

namespace {

using namespace kesto;
using Clock = std::chrono::steady_clock;

std::string CallOf(int run, int i) {
  char call[16];
  std::snprintf(call, sizeof call, "B%c%04d", 'A' + run, i);
  return call;
}

// The index of the call in a notice "Logged from WSJT-X: BA0001 ...", -1 none.
int IndexOf(const std::string& notice) {
  const std::string head = "Logged from WSJT-X: B";
  if (notice.rfind(head, 0) != 0 || notice.size() < head.size() + 5) return -1;
  return std::atoi(notice.substr(head.size() + 1, 4).c_str());
}

struct Figures {
  double median_ms, p99_ms, max_ms;
  int over_5ms;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  Figures f{ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back(), 0};
  for (double m : ms) f.over_5ms += m > 5.0;
  return f;
}

void Report(const char* what, int logged, int messages, const Figures& f) {
  std::printf(
      "%-36s logged %4d of %4d   median %6.3f ms   p99 %6.3f ms   max %6.3f ms   over 5 ms: %d\n",
      what, logged, messages, f.median_ms, f.p99_ms, f.max_ms, f.over_5ms);
}

std::vector<std::uint8_t> Datagram(int run, int i) {
  wsjtx::testing::QsoFixture q;
  q.call = CallOf(run, i);
  q.minute = i % 60;
  q.hour = i / 60 % 24;
  return wsjtx::testing::QsoLoggedDatagram(q);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wsjtx_bench LOG_DIR [MESSAGES]\n");
    return 2;
  }
  const int messages = argc > 2 ? std::max(1, std::min(10000, std::atoi(argv[2]))) : 1000;
  std::error_code error;
  const std::filesystem::path log_dir = std::filesystem::absolute(argv[1], error);
  platform::HeadlessSession headless({2026, 12, 31, 12, 0, 0});
  if (error || chdir(log_dir.c_str()) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  session::Session s;
  if (const logbook::OpenResult opened = s.logbook.Open(); !opened.ok()) {
    std::fprintf(stderr, "wsjtx_bench: %s\n", opened.message.c_str());
    return 1;
  }
  s.log.ReadRecord(1);
  s.user_call = logdata::UserCallText(s.log.current());
  const std::int32_t before = s.log.RecordCount();
  std::printf("log: %d contacts\n", before - 1);

  std::vector<Clock::time_point> logged_at(messages);
  std::vector<bool> logged(messages);
  int logged_count = 0;
  s.status_row = [&](const std::string& notice) {
    const int i = IndexOf(notice);
    if (i >= 0 && i < messages && !logged[i]) {
      logged[i] = true;
      logged_at[i] = Clock::now();
      ++logged_count;
    }
  };
  wsjtx_log::WsjtxLink link(s);
  const std::uint16_t port = wsjtx::testing::TestPort(3);
  if (!link.Start("127.0.0.1:" + std::to_string(port))) {
    std::fprintf(stderr, "%s\n", s.status_notice.c_str());
    return 1;
  }
  wsjtx::testing::Sender sender;
  auto serve_all = [&] {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (logged_count < messages && Clock::now() < deadline) platform::PumpEventSources(10);
  };
  auto reset = [&] {
    std::fill(logged.begin(), logged.end(), false);
    logged_count = 0;
  };

  // 1. The burst.
  std::vector<std::vector<std::uint8_t>> burst;
  for (int i = 0; i < messages; ++i) burst.push_back(Datagram(0, i));
  for (const auto& d : burst) sender.Send(d, port);
  const Clock::time_point serve_start = Clock::now();
  serve_all();
  std::vector<double> per_contact;
  Clock::time_point previous = serve_start;
  std::vector<Clock::time_point> order;
  for (int i = 0; i < messages; ++i)
    if (logged[i]) order.push_back(logged_at[i]);
  std::sort(order.begin(), order.end());
  for (const auto& t : order) {
    per_contact.push_back(std::chrono::duration<double, std::milli>(t - previous).count());
    previous = t;
  }
  const int burst_logged = logged_count;
  Report("burst, time per contact", burst_logged, messages, Summarise(per_contact));
  std::printf("%-36s %.1f ms for all, %ld datagrams read, %ld dropped\n", "",
              std::chrono::duration<double, std::milli>(previous - serve_start).count(),
              link.listener().counts().datagrams, link.listener().counts().dropped());

  // 2. Paced, one a millisecond.
  reset();
  std::vector<std::atomic<std::int64_t>> sent_ns(messages);
  std::thread paced([&] {
    for (int i = 0; i < messages; ++i) {
      const auto d = Datagram(1, i);
      sent_ns[i] = Clock::now().time_since_epoch().count();
      sender.Send(d, port);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  serve_all();
  paced.join();
  std::vector<double> latency;
  for (int i = 0; i < messages; ++i) {
    if (!logged[i]) continue;
    const Clock::time_point sent{Clock::duration(sent_ns[i].load())};
    latency.push_back(std::chrono::duration<double, std::milli>(logged_at[i] - sent).count());
  }
  Report("paced 1/ms, datagram to contact", logged_count, messages,
         latency.empty() ? Figures{} : Summarise(latency));

  // 3. Idle: the wait's round with the socket and without it.
  auto idle_round_us = [] {
    constexpr int kRounds = 200000;
    int ready = -1;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRounds; ++i) platform::WaitForInputOrSources({0}, 0, ready);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRounds;
  };
  const double with_socket = idle_round_us();
  link.Stop();
  const double without = idle_round_us();
  std::printf("idle event wait round: %.3f us with the socket, %.3f us without\n", with_socket,
              without);

  const std::int32_t added = s.log.RecordCount() - before;
  std::printf("contacts added: %d (expected %d)\n", added, 2 * messages);
  s.logbook.Close();
  return burst_logged == messages && logged_count == messages && added == 2 * messages ? 0 : 1;
}
