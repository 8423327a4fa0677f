// The browse windows on a big demo log: the time from a key press to the
// redrawn page, through the headless terminal (the key is handled, the page
// filled from KESTO.IDX and KESTO.DAT, and the screen presented before the
// clock stops). Prints the median, the 90th percentile and the worst of each
// operation against a screen refresh (16 ms).
//
//   build/bin/browse_bench [CONTACTS] [--dir DIR] [--cold]
//
// Without --dir the demo log (default 1,000,000 contacts, made by the demo
// generator through the record code and the index engine, as demolog makes
// it) is written to a temporary directory first. With --dir an existing log
// there (for example one made by demolog) is used as it is. The files are
// read through the page cache: the figures are those of a warm log; with
// --cold the log's files are evicted from the page cache before each key.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "kesto/browse/browse_layout.h"
#include "kesto/browse/brwscall.h"
#include "kesto/browse/brwsdate.h"
#include "kesto/browse/brwsname.h"
#include "kesto/browse/brwsqth.h"
#include "kesto/session/session.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/log_writer.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/input_event.h"
#include "tools/demolog/call_signs.h"
#include "tools/demolog/demo_contacts.h"

namespace {

using namespace kesto;
namespace key = platform::key;
using Clock = std::chrono::steady_clock;

constexpr int kSamples = 300;
constexpr int kPageRows = browse::kListBounds.height;

void MakeDemoLog(std::int32_t contacts) {
  auto start = Clock::now();
  std::vector<std::string> calls = demolog::ReadCallSigns(demolog::kMasterScpPath);
  if (calls.empty()) calls = demolog::BuiltInCallSigns();
  logdata::LogRecord control = logdata::NewControlRecord();
  logdata::StoreSettings(control, "W1AW", "5", 0);
  logdata::LogWriter writer{std::string(logdata::kLogFileName)};
  writer.WriteRaw(control);
  index::IndexBuffers keys;
  keys.slot = index::kKestoIdxSlot;
  index::IdxCreate("KESTO.IDX", 1, keys.slot);
  demolog::DemoContactOptions options;
  options.contacts = contacts;
  demolog::GenerateContacts(options, calls, [&](std::int32_t n, const logdata::LogRecord& c) {
    writer.WriteContact(c);
    index::AddLogKeys(keys, index::AddFormKeys(c), n);
  });
  writer.Finish();
  index::CloseIndex(keys);
  std::printf("demo log of %d contacts (%zu call signs) made in %.1f s\n", contacts, calls.size(),
              std::chrono::duration<double>(Clock::now() - start).count());
}

// Collects the time of each measured key.
class Timings {
 public:
  explicit Timings(platform::HeadlessTerminal& t) : t_(t) {}
  // Queues `key` (by `press`) between a start and a stop of the clock.
  void Measure(std::vector<double>& into, const std::function<void()>& press) {
    t_.Then([this](auto&) { start_ = Clock::now(); });
    press();
    t_.Then([this, &into](auto&) {
      into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start_).count());
    });
  }

 private:
  platform::HeadlessTerminal& t_;
  Clock::time_point start_;
};

void Report(const char* what, std::vector<double> ms) {
  if (ms.empty()) {
    std::printf("%-44s no samples\n", what);
    return;
  }
  std::sort(ms.begin(), ms.end());
  double median = ms[ms.size() / 2];
  double p90 = ms[ms.size() * 9 / 10];
  std::printf("%-44s median %7.3f ms  p90 %7.3f ms  worst %7.3f ms  (%zu keys)%s\n", what, median,
              p90, ms.back(), ms.size(), median < 16.0 ? "" : "  OVER 16 ms");
}

// Three-character prefixes of calls that the log holds, in random order.
std::vector<std::string> CallPrefixes(std::mt19937& rng) {
  std::vector<std::string> calls = demolog::ReadCallSigns(demolog::kMasterScpPath);
  if (calls.empty()) calls = demolog::BuiltInCallSigns();
  std::vector<std::string> prefixes;
  for (int i = 0; i < kSamples; ++i) prefixes.push_back(calls[rng() % calls.size()].substr(0, 3));
  return prefixes;
}

// With --cold, the log's files are dropped from the page cache before each
// measured key, so the key reads what it needs from the disk.
bool g_cold = false;

void EvictLogFiles() {
  for (const char* name : {"KESTO.DAT", "KESTO.IDX"}) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// Every key of the index browses, each from many positions: a typed search
// (three characters from an emptied search line) goes to a random place,
// and from there Down, Up, PgDn, PgUp, Backspace, End and Home are each
// measured once a round.
void BenchIndexBrowse(platform::HeadlessTerminal& t, browse::IndexBrowse& form, const char* name,
                      const std::vector<std::string>& texts) {
  std::vector<double> typed, down, up, pgdn, pgup, backspace, end, home;
  Timings timings(t);
  auto measure = [&](std::vector<double>& into, const std::function<void()>& press) {
    if (g_cold) t.Then([](auto&) { EvictLogFiles(); });
    timings.Measure(into, press);
  };
  for (const std::string& text : texts) {
    t.Key(key::kHome);
    for (char c : text) measure(typed, [&] { t.Type(std::string(1, c)); });
    measure(down, [&] { t.Key(key::kDown); });
    measure(pgdn, [&] { t.Key(key::kPageDown); });
    measure(pgup, [&] { t.Key(key::kPageUp); });
    measure(up, [&] { t.Key(key::kUp); });
    measure(backspace, [&] { t.Key(key::kBackspace); });
    measure(end, [&] { t.Key(key::kEnd); });
    measure(home, [&] { t.Key(key::kHome); });
  }
  t.Key(key::kEscape);
  form.ShowModal();
  std::string prefix = std::string(name) + ": ";
  Report((prefix + "typed search character").c_str(), typed);
  Report((prefix + "Down").c_str(), down);
  Report((prefix + "Up").c_str(), up);
  Report((prefix + "PgDn").c_str(), pgdn);
  Report((prefix + "PgUp").c_str(), pgup);
  Report((prefix + "Backspace").c_str(), backspace);
  Report((prefix + "End").c_str(), end);
  Report((prefix + "Home").c_str(), home);
}

// The date browse: a date search (Ok) to a random day, then each key once
// from there, a round per search.
void BenchDateBrowse(session::Session& session, platform::HeadlessTerminal& t, std::mt19937& rng) {
  std::vector<double> search, down, up, pgdn, pgup, end, home;
  Timings timings(t);
  auto measure = [&](std::vector<double>& into, const std::function<void()>& press) {
    if (g_cold) t.Then([](auto&) { EvictLogFiles(); });
    timings.Measure(into, press);
  };
  browse::BrwsDate form(session);
  t.Alt('o');  // the first date: empty, record 2
  for (int i = 0; i < kSamples / 3; ++i) {
    t.Key(key::kEscape);
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", 1 + static_cast<int>(rng() % 12),
                  1 + static_cast<int>(rng() % 28), static_cast<int>((97 + rng() % 7) % 100));
    t.Type(date);
    measure(search, [&] { t.Alt('o'); });
    measure(down, [&] { t.Key(key::kDown); });
    measure(pgdn, [&] { t.Key(key::kPageDown); });
    measure(pgup, [&] { t.Key(key::kPageUp); });
    measure(up, [&] { t.Key(key::kUp); });
    measure(end, [&] { t.Key(key::kEnd); });
    measure(home, [&] { t.Key(key::kHome); });
  }
  t.Key(key::kEscape).Alt('c');
  form.ShowModal();
  Report("BrwsDate: date search (Ok to the page)", search);
  Report("BrwsDate: Down", down);
  Report("BrwsDate: Up", up);
  Report("BrwsDate: PgDn", pgdn);
  Report("BrwsDate: PgUp", pgup);
  Report("BrwsDate: End", end);
  Report("BrwsDate: Home", home);
}

}  // namespace

int main(int argc, char** argv) {
  std::int32_t contacts = 1'000'000;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc)
      dir = argv[++i];
    else if (arg == "--cold")
      g_cold = true;
    else
      contacts = std::atoi(arg.c_str());
  }
  // The headless session works in a directory of its own: a relative --dir
  // means the one it was given from.
  if (!dir.empty()) dir = std::filesystem::absolute(dir).string();
  platform::HeadlessSession session;
  if (!dir.empty())
    std::filesystem::current_path(dir);
  else
    MakeDemoLog(contacts);

  session::Session shared;
  shared.log.Open(logdata::kLogFileName);
  index::OpenLogIndex(shared.index);
  std::printf("log: %d records\n", shared.log.RecordCount());

  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("page cache: %s\n", g_cold ? "cold (the log's files evicted before each key)" : "warm");
  std::mt19937 rng(7);
  platform::HeadlessTerminal& t = session.terminal();
  {
    browse::BrwsCall form(shared);
    std::vector<std::string> prefixes = CallPrefixes(rng);
    prefixes.resize(kSamples / 3);
    BenchIndexBrowse(t, form, "BrwsCall", prefixes);
  }
  const std::vector<std::string> words = {"JOH", "MAR", "PET", "ANN", "HAN", "KAR", "BER",
                                          "LON", "PAR", "TOK", "SAN", "NEW", "MIC", "ROB"};
  std::vector<std::string> texts;
  for (int i = 0; i < kSamples / 3; ++i) texts.push_back(words[rng() % words.size()]);
  {
    browse::BrwsName form(shared);
    BenchIndexBrowse(t, form, "BrwsName", texts);
  }
  {
    browse::BrwsQth form(shared);
    BenchIndexBrowse(t, form, "BrwsQth", texts);
  }
  BenchDateBrowse(shared, t, rng);
  index::CloseLogIndex(shared.index);
  shared.log.Close();
  return 0;
}
