// Heading generation as Headcalc's Go runs it: BEAMHEAD.DAT read, figures
// computed, the chart written to HEADING, the table sorted by the real KLAVEN
// (as a child program), the index built and both renamed into place. Prints
// the median of the runs, the KLAVEN part of it, the ratio to the 0.5 s goal,
// and GNU sort on the same unsorted table as the peer of the sort step.
//
//   heading_bench [RUNS]   (default 15)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devices/child_program.h"
#include "vandrell/heading_generation.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kesto;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const auto klaven = platform::FindKlaven();
  if (!klaven) {
    std::fprintf(stderr, "heading_bench: klaven not found\n");
    return 1;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "heading-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path dir = pattern;
  std::filesystem::copy_file(KESTO_DATA_SOURCE_DIR "/BEAMHEAD.DAT", dir / "BEAMHEAD.DAT");
  std::filesystem::current_path(dir);

  std::vector<double> totals, sorts, peers;
  vandrell::HeadingResult result;
  for (int i = 0; i < runs; ++i) {
    double sort_seconds = 0;
    const vandrell::HeadingRun run{
        "W1AW", {"40", "0", "75", "0"}, vandrell::ListingTarget::kDiskFile, *klaven};
    const auto start = Clock::now();
    result = vandrell::GenerateHeadings(
        run, [](std::string_view) {},
        [&](const std::vector<std::string>& args) {
          // Keep an unsorted copy for the peer before KLAVEN sorts it.
          std::filesystem::copy_file(args[1], "peer.txt",
                                     std::filesystem::copy_options::overwrite_existing);
          const auto sort_start = Clock::now();
          const int status = platform::RunChild(args);
          sort_seconds = Seconds(Clock::now() - sort_start);
          return status;
        });
    totals.push_back(Seconds(Clock::now() - start));
    sorts.push_back(sort_seconds);
    if (result.outcome != vandrell::HeadingOutcome::kBuilt) {
      std::fprintf(stderr, "heading_bench: generation failed\n");
      return 1;
    }
    const auto peer_start = Clock::now();
    const int peer = platform::RunChild({"env", "LC_ALL=C", "sort", "-o", "peer.txt", "peer.txt"});
    peers.push_back(Seconds(Clock::now() - peer_start));
    if (peer != 0) peers.back() = 0;
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);

  const double total = Median(totals), sort = Median(sorts), peer = Median(peers);
  std::printf("entries %d, table lines %d, index keys %d, runs %d\n", result.entries, result.lines,
              result.keys, runs);
  std::printf("generation end to end: %.4f s median (goal 0.5 s, ratio %.3f)\n", total,
              total / 0.5);
  std::printf(
      "  of which KLAVEN as a child: %.4f s; GNU sort on the same table: %.4f s "
      "(klaven / sort %.2f)\n",
      sort, peer, peer > 0 ? sort / peer : 0.0);
  return 0;
}
