// The DXCC and WAS windows over a big log: the time from the mode choice to
// the ready list (the log read, every contact placed, the rows built, the
// progress line redrawn as the window does it), through the headless
// terminal. Against the floor: one sequential read of KESTO.DAT.
//
//   build/bin/awards_bench DIR
//
// DIR holds a log (KESTO.DAT, as demolog makes it) and DXCC.DAT. Before the
// timed runs every contact on a shared prefix is settled as if the operator
// had pressed A once, so the runs ask nothing (that pass is timed apart).
// The files are read through the page cache: warm figures. The benchmark
// works on a copy of the log in a temporary directory (settling the choices
// writes into the contacts), so DIR is left as it was.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kesto/awards/dxcc.h"
#include "kesto/awards/dxcc_tally.h"
#include "kesto/awards/log_scan.h"
#include "kesto/awards/was.h"
#include "kesto/session/session.h"
#include "platform/devices/clock.h"
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/input_event.h"
#include "platform/files/record_file.h"
#include "platform/forms/ui.h"

namespace {

using namespace kesto;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;

double Seconds(const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The floor: every byte of the log read once, in the blocks the scan uses.
void ReadLog() {
  platform::RecordFile file("KESTO.DAT", 200 * 1024);
  std::vector<std::uint8_t> block(200 * 1024);
  const std::int64_t blocks = (file.LengthBytes() + block.size() - 1) / block.size();
  unsigned sum = 0;
  for (std::int32_t b = 1; b <= blocks; ++b) {
    file.Read(b, block);
    sum += block[b % block.size()];
  }
  if (sum == 1) std::printf(" ");
}

// Writes the first country of every shared-prefix choice into its contact.
int SettleChoices(session::Session& session) {
  std::string error;
  const auto file = awards::DxccFile::Load("DXCC.DAT", &error);
  if (!file) {
    std::fprintf(stderr, "awards_bench: %s\n", error.c_str());
    std::exit(1);
  }
  awards::DxccTally tally(*file);
  int settled = 0;
  awards::LogScan(session.log)
      .Run(awards::ModeClass::kAll, nullptr, [&](const awards::ScannedContact& c) {
        const awards::DxccPlacement p = tally.Place(c);
        if (p.country == 0 || p.by_name || p.choices.empty()) return;
        session.log.read_buffer() =
            awards::DxccTally::WithCountryQth(*c.stored, file->CountryName(p.choices[0]));
        session.log.WriteReadBuffer(c.number);
        ++settled;
      });
  return settled;
}

// The DXCC count alone, as the window makes it but without a screen: the
// difference to the window is the cost of its progress line and rows.
double CountOnly(session::Session& session) {
  std::string error;
  const auto file = awards::DxccFile::Load("DXCC.DAT", &error);
  return Seconds([&] {
    awards::DxccTally tally(*file);
    awards::LogScan(session.log)
        .Run(awards::ModeClass::kAll, nullptr, [&](const awards::ScannedContact& c) {
          const awards::DxccPlacement p = tally.Place(c);
          if (p.country != 0) {
            tally.Count(p.country, c);
          } else {
            tally.AddUnplaced(p);
          }
        });
    if (tally.Rows().empty()) std::printf(" ");
  });
}

// Opens a window with the mode chosen by `letter` and closes it when ready.
template <typename Window>
double OpenWindow(session::Session& session, platform::HeadlessTerminal& terminal, char letter) {
  terminal.Alt(letter).Key(platform::key::kEscape);
  return Seconds([&] {
    Window window(session);
    window.ShowModal();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: awards_bench DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  // A copy of everything the windows read; the indexes are not needed.
  const fs::path work = fs::temp_directory_path() / ("awards_bench_" + std::to_string(getpid()));
  fs::create_directories(work);
  for (const fs::directory_entry& e : fs::directory_iterator(argv[1])) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && ext != ".IDX" && ext != ".idx")
      fs::copy_file(e.path(), work / e.path().filename());
  }
  fs::current_path(work);
  platform::ManualClock clock;
  platform::SetClock(&clock);
  platform::HeadlessTerminal terminal(clock);
  platform::Ui::Get().Attach(&terminal);
  session::Session session;
  session.log.Open();
  const std::int32_t contacts = session.log.RecordCount() - 1;
  std::printf("log of %d contacts\n", contacts);

  const double settle =
      Seconds([&] { std::printf("choices settled: %d", SettleChoices(session)); });
  std::printf(" in %.3f s\n", settle);

  struct Row {
    const char* what;
    std::function<double()> run;
    std::vector<double> times;
  } rows[] = {
      {"read KESTO.DAT once (floor)", [] { return Seconds(ReadLog); }, {}},
      {"DXCC window, Mixed (all modes)",
       [&] { return OpenWindow<awards::DXCC>(session, terminal, 'm'); },
       {}},
      {"DXCC count alone, no window", [&] { return CountOnly(session); }, {}},
      {"DXCC window, CW", [&] { return OpenWindow<awards::DXCC>(session, terminal, 'c'); }, {}},
      {"WAS window, Mixed (all modes)",
       [&] { return OpenWindow<awards::Was>(session, terminal, 'm'); },
       {}},
      {"WAS window, Phone", [&] { return OpenWindow<awards::Was>(session, terminal, 'p'); }, {}},
  };
  for (int run = 0; run < kRuns; ++run)
    for (Row& row : rows) row.times.push_back(row.run());
  const double floor = Median(rows[0].times);
  std::printf("%-34s %10s %10s %12s\n", "median of 5", "seconds", "x floor", "x goal (1 s)");
  for (const Row& row : rows) {
    const double t = Median(row.times);
    std::printf("%-34s %10.3f %10.1f %12.2f\n", row.what, t, t / floor, t / 1.0);
  }
  session.log.Close();
  platform::Ui::Get().Attach(nullptr);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(work);
  return 0;
}
