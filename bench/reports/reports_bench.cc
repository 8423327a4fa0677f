// The report generator on a large demo log: the standard listing (sorted by
// date and time) and the call-sorted one, each to its .PRT file as the disk
// destination writes it, timed against `cat` writing the same bytes and
// syncing them, alternating in the same run (medians of RUNS, default 5).
//
//   reports_bench [CONTACTS] [--dir DIR] [--runs RUNS]
//
// CONTACTS defaults to 1,000,000. Without --dir the log is made in a fresh
// temporary directory and removed at the end; with --dir an existing log
// there is used as it is (or one is made when it has none).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "kesto/output/replacing_file.h"
#include "kesto/reports/report_definition.h"
#include "kesto/reports/report_generator.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/log_writer.h"
#include "platform/files/file_names.h"
#include "tools/demolog/call_signs.h"
#include "tools/demolog/demo_contacts.h"

namespace {

using namespace kesto;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// CPU seconds (user and system) of this process so far.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
         u.ru_stime.tv_usec / 1e6;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void MakeDemoLog(std::int32_t contacts) {
  auto start = Clock::now();
  std::vector<std::string> calls = demolog::ReadCallSigns(demolog::kMasterScpPath);
  if (calls.empty()) calls = demolog::BuiltInCallSigns();
  logdata::LogRecord control = logdata::NewControlRecord();
  logdata::StoreSettings(control, "W1AW", "5", 0);
  logdata::LogWriter writer{std::string(logdata::kLogFileName)};
  writer.WriteRaw(control);
  demolog::DemoContactOptions options;
  options.contacts = contacts;
  demolog::GenerateContacts(
      options, calls, [&](std::int32_t, const logdata::LogRecord& c) { writer.WriteContact(c); });
  writer.Finish();
  std::printf("demo log of %d contacts (%zu call signs) made in %.1f s\n", contacts, calls.size(),
              Seconds(start));
}

class FileSink : public output::ReportSink {
 public:
  explicit FileSink(const std::string& name) : file_(name) {}
  void Write(std::string_view bytes) override {
    file_.Write(bytes);
    bytes_ += bytes.size();
  }
  void Commit() { file_.Commit(); }
  std::uint64_t bytes_ = 0;

 private:
  output::ReplacingFile file_;
};

// Notes when each phase of the run starts (selection, listing).
class QuietHost : public reports::ReportHost {
 public:
  void Activity(const std::vector<std::string>& lines) override {
    marks.push_back({lines.empty() ? "" : lines[0], Clock::now()});
  }
  std::string Ask() override { return ""; }
  std::vector<std::pair<std::string, Clock::time_point>> marks;
};

// Seconds of one child program run to its end (`argv` without a shell).
double RunSeconds(std::vector<const char*> argv) {
  argv.push_back(nullptr);
  auto start = Clock::now();
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return Seconds(start);
}

// The floor of writing a report: the same bytes written by `cat` to a copy
// and synced to disk, as the report's file is (the .PRT file in the page
// cache, as the log is).
double CatAndSyncSeconds(const char* out) {
  auto start = Clock::now();
  std::string copy = std::string(out) + ".CAT";
  std::string command_out = copy;
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen(command_out.c_str(), "w", stdout);
    execlp("cat", "cat", out, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunSeconds({"sync", copy.c_str()});
  const double seconds = Seconds(start);
  fs::remove(copy);
  return seconds;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Spread {
  double low, high;
};
Spread SpreadOf(const std::vector<double>& v) {
  auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return {*lo, *hi};
}

// Runs the report `file` to `out` `runs` times, each followed by the floor
// on the bytes it wrote, and prints medians with their spread; the goal is
// judged from the median.
void Bench(const char* file, const char* out, int runs, double goal_seconds) {
  auto d = reports::ReadDefinitionFile(std::string(KESTO_DATA_SOURCE_DIR) + "/" + file,
                                       reports::kGeneratorLines);
  if (!d) {
    std::printf("%s: not found\n", file);
    std::exit(1);
  }
  logdata::LogFile log(logdata::kLogFileName);
  index::IndexBuffers buffers;
  QuietHost host;
  std::vector<double> totals, selects, cpus, floors;
  std::uint64_t bytes = 0;
  std::int64_t records = 0;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    const double cpu_start = CpuSeconds();
    FileSink sink(out);
    reports::ReportContext context{log, buffers, "W1AW  ", {1996, 1, 1, 12, 0, 0}};
    host.marks.clear();
    records = reports::GenerateReport(*d, context, host, sink).records;
    sink.Commit();
    totals.push_back(Seconds(start));
    cpus.push_back(CpuSeconds() - cpu_start);
    if (host.marks.size() == 3)
      selects.push_back(
          std::chrono::duration<double>(host.marks[2].second - host.marks[1].second).count());
    bytes = sink.bytes_;
    floors.push_back(CatAndSyncSeconds(out));
  }
  const double total = Median(totals), floor = Median(floors);
  const double select = selects.empty() ? 0 : Median(selects);
  const Spread spread = SpreadOf(totals);
  std::printf(
      "%-14s %9lld records  %6.1f MB  median %7.3f s (%.3f-%.3f s; selecting %.3f s; CPU %.3f s)  "
      "cat + sync %.3f s, ratio %.1f, %d runs  goal %.1f s %s\n",
      file, static_cast<long long>(records), bytes / 1e6, total, spread.low, spread.high, select,
      Median(cpus), floor, total / floor, runs, goal_seconds,
      total <= goal_seconds ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  std::int32_t contacts = 1000000;
  int runs = 5;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--dir" && i + 1 < argc)
      dir = argv[++i];
    else if (a == "--runs" && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else
      contacts = std::atoi(argv[i]);
  }
  fs::path work = dir.empty()
                      ? fs::temp_directory_path() / ("reports_bench_" + std::to_string(getpid()))
                      : fs::path(dir);
  fs::create_directories(work);
  fs::current_path(work);
  if (!platform::FileExists("KESTO.DAT")) MakeDemoLog(contacts);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("log: %.0f MB; read once: %.3f s\n", fs::file_size("KESTO.DAT") / 1e6,
              RunSeconds({"cat", "KESTO.DAT"}));
  Bench("LogBook.rdf", "LOGBOOK.PRT", runs, 0.6);
  Bench("ByCall_N.rdf", "BYCALL_N.PRT", runs, 0.8);
  if (dir.empty()) {
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(work);
  }
  return 0;
}
