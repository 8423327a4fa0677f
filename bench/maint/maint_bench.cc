// Times the maintenance run end to end (three passes, the sort by KLAVEN, the
// replacement) in a log directory, and the phases as the progress lines
// mark them:  maint_bench DIR
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "kesto/maint/maint_run.h"

namespace {

using Clock = std::chrono::steady_clock;

class PhaseClock : public kesto::maint::MaintProgress {
 public:
  void Show(int line, std::string_view text) override {
    // The pass titles start with a letter; counts and numbers do not.
    if (text.empty() || text[0] < 'A') return;
    Mark();
    current_ = std::string(text);
    (void)line;
  }
  void Clear(int) override {}
  void Mark() {
    auto now = Clock::now();
    if (!current_.empty()) {
      phases_.push_back({current_, std::chrono::duration<double>(now - since_).count()});
    }
    since_ = now;
  }
  void Print() const {
    for (const auto& [name, seconds] : phases_) std::printf("  %-36s %7.3f s\n", name.c_str(), seconds);
  }

 private:
  std::string current_;
  Clock::time_point since_ = Clock::now();
  std::vector<std::pair<std::string, double>> phases_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: maint_bench LOG-DIRECTORY\n");
    return 2;
  }
  PhaseClock phases;
  auto start = Clock::now();
  kesto::maint::MaintOutcome outcome = kesto::maint::RunMaintenance(phases);
  double total = std::chrono::duration<double>(Clock::now() - start).count();
  phases.Mark();
  if (!outcome.replaced) {
    std::fprintf(stderr, "maint_bench: %s\n", outcome.message.c_str());
    return 1;
  }
  std::printf("maintenance: %d records in %.3f s\n", outcome.records, total);
  phases.Print();
  std::printf("seconds %.3f\n", total);
  return 0;
}
