// The report generator on a large demo log: the standard listing (sorted by
// date and time) and the call-sorted one, each to its .PRT file as the disk
// destination writes it, timed against `cat KESTO.DAT > /dev/null` in the
// same run.
//
//   reports_bench [CONTACTS] [--dir DIR]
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
#include "kesto/reports/replacing_file.h"
#include "kesto/reports/report_definition.h"
#include "kesto/reports/report_generator.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/log_writer.h"
#include "platform/file_names.h"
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

class FileSink : public reports::ReportSink {
 public:
  explicit FileSink(const std::string& name) : file_(name) {}
  void Write(std::string_view bytes) override {
    file_.Write(bytes);
    bytes_ += bytes.size();
  }
  void Commit() { file_.Commit(); }
  std::uint64_t bytes_ = 0;

 private:
  reports::ReplacingFile file_;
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

// Seconds of `cat KESTO.DAT > /dev/null`, the whole process, best of three.
double CatSeconds() {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    auto start = Clock::now();
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stdout);
      execlp("cat", "cat", "KESTO.DAT", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    best = std::min(best, Seconds(start));
  }
  return best;
}

void Bench(const char* file, const char* out, double cat) {
  auto d = reports::ReadDefinitionFile(std::string(KESTO_DATA_SOURCE_DIR) + "/" + file,
                                       reports::kGeneratorLines);
  if (!d) {
    std::printf("%s: not found\n", file);
    std::exit(1);
  }
  logdata::LogFile log(logdata::kLogFileName);
  index::IndexBuffers buffers;
  QuietHost host;
  double best = 1e9, select = 0, cpu = 1e9;
  std::uint64_t bytes = 0;
  std::int64_t records = 0;
  for (int run = 0; run < 3; ++run) {
    auto start = Clock::now();
    const double cpu_start = CpuSeconds();
    FileSink sink(out);
    reports::ReportContext context{log, buffers, "W1AW  ", {1996, 1, 1, 12, 0, 0}};
    host.marks.clear();
    records = reports::GenerateReport(*d, context, host, sink).records;
    sink.Commit();
    const double seconds = Seconds(start);
    if (seconds < best && host.marks.size() == 3) {
      select = std::chrono::duration<double>(host.marks[2].second - host.marks[1].second).count();
    }
    best = std::min(best, seconds);
    cpu = std::min(cpu, CpuSeconds() - cpu_start);
    bytes = sink.bytes_;
  }
  std::printf(
      "%-14s %9lld records  %6.1f MB  %7.3f s (selecting %.3f s, listing %.3f s; CPU %.3f s)  "
      "cat %.3f s, ratio %.0f  %s\n",
      file, static_cast<long long>(records), bytes / 1e6, best, select, best - select, cpu, cat,
      best / cat, best < 2.0 ? "goal met (< 2 s)" : "OVER the 2 s goal");
}

}  // namespace

int main(int argc, char** argv) {
  std::int32_t contacts = 1000000;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--dir" && i + 1 < argc)
      dir = argv[++i];
    else
      contacts = std::atoi(argv[i]);
  }
  fs::path work = dir.empty()
                      ? fs::temp_directory_path() / ("reports_bench_" + std::to_string(getpid()))
                      : fs::path(dir);
  fs::create_directories(work);
  fs::current_path(work);
  if (!platform::FileExists("KESTO.DAT")) MakeDemoLog(contacts);
  const double cat = CatSeconds();
  std::printf("cat KESTO.DAT > /dev/null: %.3f s (%.0f MB)\n", cat,
              fs::file_size("KESTO.DAT") / 1e6);
  Bench("LogBook.rdf", "LOGBOOK.PRT", cat);
  Bench("ByCall_N.rdf", "BYCALL_N.PRT", cat);
  if (dir.empty()) {
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(work);
  }
  return 0;
}
