// How long the add form takes to open, from the key press that asks for it to
// the drawn form, with and without a rig (median and 90th percentile):
//   1. no rig configured (the peer);
//   2. rigctld with Hamlib's dummy rig, the connection kept between forms;
//   3. the same daemon, a new connection for every form (the first form of a
//      run, or one after the daemon restarted).
// It starts its own rigctld on a free loopback port and stops it at the end.
//
//   rig_bench [REPETITIONS]

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "kesto/entry/recshow.h"
#include "kesto/session/session.h"
#include "logdata/control_record.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/rig.h"
#include "platform/devices/rigctld_client.h"
#include "platform/devices/spawn.h"

namespace {

using namespace kesto;
using Clock = std::chrono::steady_clock;

struct Figures {
  double median_ms;
  double p90_ms;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

void Report(const char* what, const Figures& f, const Figures& peer) {
  std::printf("%-52s median %7.3f ms   p90 %7.3f ms   x%.2f of no rig\n", what, f.median_ms,
              f.p90_ms, f.median_ms / peer.median_ms);
}

int FreePort() {
  // The daemon binds the port itself a moment later; a port the kernel just
  // handed out is all but certain to be free still.
  for (int port = 40000 + static_cast<int>(getpid() % 10000);; ++port) {
    platform::RigctldClient client(platform::RigEndpoint{"127.0.0.1", port});
    if (!client.Read()) return port;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 300;
  platform::HeadlessSession headless({2026, 3, 14, 10, 5, 0});
  session::Session s;
  s.log.Open(logdata::kLogFileName);
  s.log.current() = logdata::NewControlRecord();
  logdata::StoreSettings(s.log.current(), "W1AW", "0", 0);
  s.log.WriteControlRecord();
  index::IdxCreate("KESTO.IDX", 1, index::kKestoIdxSlot);

  const int port = FreePort();
  platform::SpawnOptions quiet;
  quiet.quiet_output = true;
  pid_t daemon = platform::SpawnProgram(
      {"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)}, quiet);
  if (daemon < 0) {
    std::perror("rigctld (libhamlib-utils)");
    return 1;
  }
  platform::RigEndpoint endpoint{"127.0.0.1", port};
  {
    platform::RigctldClient ready(endpoint);
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!ready.Read()) {
      if (Clock::now() > deadline) {
        std::fprintf(stderr, "rig_bench: rigctld did not start\n");
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  platform::HeadlessTerminal& term = headless.terminal();
  int missing = 0;
  // One form: opened (the rig read, the screen drawn), then Esc.
  auto open_form = [&](bool expect_rig) {
    s.form_state = session::form_state::kAdd;
    term.Then([&](platform::HeadlessTerminal& t) {
      if (expect_rig && !t.Shows("14074.00")) ++missing;
    });
    term.Key(platform::key::kEscape);
    Clock::time_point start = Clock::now();
    entry::RecShow form(s);
    form.ShowModal();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  auto measure = [&](bool expect_rig, auto before_each) {
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
      before_each();
      ms.push_back(open_form(expect_rig));
    }
    return Summarise(ms);
  };

  platform::SetRig(nullptr);
  Figures none = measure(false, [] {});

  platform::SpawnOptions tune_quiet;
  tune_quiet.quiet_output = true;
  platform::WaitForChild(platform::SpawnProgram({"rigctl", "-m", "2", "-r",
                                                 "127.0.0.1:" + std::to_string(port), "F",
                                                 "14074000", "M", "USB", "2400"},
                                                tune_quiet));
  platform::RigctldClient kept(endpoint);
  platform::SetRig(&kept);
  Figures with_kept = measure(true, [] {});

  std::unique_ptr<platform::RigctldClient> fresh;
  Figures with_fresh = measure(true, [&] {
    fresh = std::make_unique<platform::RigctldClient>(endpoint);
    platform::SetRig(fresh.get());
  });
  platform::SetRig(nullptr);

  std::printf("add form opened, %d times each (goal: under 50 ms with the rig)\n", repetitions);
  Report("no rig", none, none);
  Report("rigctld dummy rig, connection kept", with_kept, none);
  Report("rigctld dummy rig, new connection each form", with_fresh, none);
  if (missing) std::printf("rig_bench: the rig's frequency was missing %d times\n", missing);

  kill(daemon, SIGTERM);
  platform::WaitForChild(daemon);
  index::IdxClose(index::kKestoIdxSlot);
  s.log.Close();
  return missing == 0 ? 0 : 1;
}
