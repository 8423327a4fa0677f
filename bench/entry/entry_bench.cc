// The add form's work on a large log, each measured per contact (median and
// 90th percentile of many repetitions):
//   1. the Yes path alone: the logbook's add (record, three keys, statistics);
//   2. the duplicate look-up when the call sign is left: IdxFind, the record
//      read and compared, for the call with the most contacts and for a call
//      never logged;
//   3. whole contacts through the contact form on the headless terminal
//      (call typed, Tab, Done, Yes): the look-up, the checks and the Yes path.
//
//   entry_bench LOG_DIR [REPETITIONS]
// LOG_DIR holds KESTO.DAT, KESTO.IDX, KESTO.QSL and QSL.IDX (demolog makes
// them); the benchmark appends its contacts to that log.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "kesto/entry/recshow.h"
#include "kesto/session/session.h"
#include "logbook/logbook.h"
#include "logdata/control_record.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/input_event.h"

namespace {

using namespace kesto;
using Clock = std::chrono::steady_clock;
namespace f = logdata::field;

struct Figures {
  double median_us;
  double p90_us;
};

Figures Summarise(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 9 / 10]};
}

void Report(const char* what, const Figures& f, std::size_t n) {
  std::printf("%-58s median %9.1f us   p90 %9.1f us   (%zu runs)\n", what, f.median_us, f.p90_us,
              n);
}

template <typename Step>
Figures Measure(int repetitions, Step step) {
  std::vector<double> us;
  us.reserve(repetitions);
  for (int i = 0; i < repetitions; ++i) {
    Clock::time_point start = Clock::now();
    step(i);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  return Summarise(us);
}

// The look-up the form makes when the call sign is left (earlier contact's
// name and QTH): the call key found, its record read and compared, once more
// with the next key when it is another call.
bool LookUp(session::Session& session, const std::string& call) {
  logdata::LogFile& log = session.log;
  auto matches = [&](std::int32_t n) {
    if (n < 2 || n > log.RecordCount()) return false;
    log.ReadRecord(n);
    return logdata::RawText(log.current(), f::Call).substr(0, call.size()) == call;
  };
  std::int32_t n = index::IdxFind(call.c_str(), index::kKestoIdxSlot);
  return n > 0 && (matches(n) || matches(index::IdxNext(index::kKestoIdxSlot)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: entry_bench LOG_DIR [REPETITIONS]\n");
    return 2;
  }
  // Each figure as it is measured, also on a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 2000;
  // The headless session works in a directory of its own: a relative LOG_DIR
  // means the one it was given from.
  std::error_code error;
  const std::filesystem::path log_dir = std::filesystem::absolute(argv[1], error);
  platform::HeadlessSession session({2026, 3, 14, 10, 5, 0});
  if (error || chdir(log_dir.c_str()) != 0) {
    std::perror(argv[1]);
    return 1;
  }

  session::Session s;
  if (const logbook::OpenResult opened = s.logbook.Open(); !opened.ok()) {
    std::fprintf(stderr, "entry_bench: %s\n", opened.message.c_str());
    return 1;
  }
  s.log.ReadRecord(1);
  s.time_zone = logdata::TimeZoneHours(s.log.current());
  s.user_call = logdata::UserCallText(s.log.current());
  const std::int32_t records = s.log.RecordCount();

  // The call worked most often.
  Clock::time_point scan_start = Clock::now();
  std::map<std::string, int> worked;
  for (std::int32_t n = 2; n <= records; ++n) {
    s.log.ReadRecord(n);
    ++worked[logdata::GetText(s.log.current(), f::Call)];
  }
  auto busiest = std::max_element(worked.begin(), worked.end(),
                                  [](const auto& a, const auto& b) { return a.second < b.second; });
  std::printf("log: %d contacts, %zu calls; busiest %s with %d contacts (scan %.1f s)\n",
              records - 1, worked.size(), busiest->first.c_str(), busiest->second,
              std::chrono::duration<double>(Clock::now() - scan_start).count());
  const std::string busy_call = busiest->first;

  // 1. The Yes path alone.
  const std::uint8_t qsl_cycle[] = {0, logdata::kQslYouWant, logdata::kQslHeWants,
                                    logdata::kQslHeWants | logdata::kQslYouWant};
  Figures yes = Measure(repetitions, [&](int i) {
    logdata::LogRecord& r = s.log.current();
    r = logdata::EmptyContact();
    logdata::SetText(r, f::Call, i % 2 ? busy_call : "BENCH" + std::to_string(i));
    logdata::SetText(r, f::Name, "Bench");
    logdata::SetText(r, f::Qth, "Somewhere");
    logdata::SetText(r, f::Freq, "14070.00");
    logdata::SetText(r, f::Date, "031426");
    logdata::SetText(r, f::Time, "1505");
    logdata::SetInt(r, f::Mode, 2);
    const std::uint8_t bits = qsl_cycle[i % 4];
    logdata::SetByte(r, f::QSL, bits);
    if (s.logbook.AddContact(r) == 0) std::abort();
  });
  Report("Yes path (the logbook's add: record, three keys, QSL statistics)", yes, repetitions);

  // The anchor: the add's own writes alone, the same sizes to a scratch
  // file of the index's size: the intent (540 bytes) written and marked
  // done, the 200-byte record appended, three 1 KB index nodes, the 512
  // counters bytes.
  {
    const int fd = ::open("ANCHOR.BIN", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const off_t span = std::max<off_t>(std::filesystem::file_size("KESTO.IDX"), 1 << 20);
    if (fd < 0 || ftruncate(fd, span) != 0) return 1;
    std::vector<char> block(1024, 'x');
    off_t end = span;
    unsigned rng = 1;
    Figures own = Measure(repetitions, [&](int) {
      bool ok = pwrite(fd, block.data(), 540, 0) == 540;
      ok &= pwrite(fd, block.data(), 200, end) == 200;
      end += 200;
      for (int k = 0; k < 3; ++k) {
        rng = rng * 1103515245u + 12345u;
        ok &= pwrite(fd, block.data(), 1024, static_cast<off_t>(rng % (span / 1024)) * 1024) == 1024;
      }
      ok &= pwrite(fd, block.data(), 512, 1024) == 512;
      ok &= pwrite(fd, block.data(), 1, 8) == 1;
      if (!ok) std::abort();
    });
    ::close(fd);
    ::unlink("ANCHOR.BIN");
    Report("anchor: the add's own writes (7 pwrites of its sizes)", own, repetitions);
    std::printf("%-58s %.2f x its own writes (goal <= 1.5)\n", "Yes path",
                yes.median_us / own.median_us);
  }

  // 2. The duplicate look-up.
  int hits = 0;
  Figures busy = Measure(repetitions, [&](int) { hits += LookUp(s, busy_call); });
  // Every other contact of the Yes path was the busy call.
  const int busy_contacts = busiest->second + repetitions / 2;
  Report(("look-up of " + busy_call + " (" + std::to_string(busy_contacts) + " contacts)").c_str(),
         busy, repetitions);
  Figures fresh =
      Measure(repetitions, [&](int i) { hits += LookUp(s, "NEW" + std::to_string(i)); });
  Report("look-up of a call never logged", fresh, repetitions);
  if (hits != repetitions)
    std::fprintf(stderr, "entry_bench: %d hits, expected %d\n", hits, repetitions);

  // 3. Whole contacts through the form.
  platform::HeadlessTerminal& term = session.terminal();
  const int form_runs = std::min(repetitions, 500);
  auto through_form = [&](const std::string& call) {
    s.form_state = session::form_state::kAdd;
    // Call, then Tab past name, QTH, date, time and frequency to the mode:
    // Done refuses a contact without one.
    term.Type(call);
    for (int i = 0; i < 6; ++i) term.Key(platform::key::kTab);
    term.Type("CW").Key(platform::key::kTab).Alt('d').Alt('y');
    entry::RecShow form(s);
    form.ShowModal();
  };
  Figures form_busy = Measure(form_runs, [&](int) { through_form(busy_call); });
  Report(("form: contact with " + busy_call).c_str(), form_busy, form_runs);
  Figures form_new = Measure(form_runs, [&](int i) { through_form("FORM" + std::to_string(i)); });
  Report("form: contact with a call never logged", form_new, form_runs);

  index::CloseLogIndex(s.index);
  s.log.Close();
  return 0;
}
