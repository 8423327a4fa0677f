// The country-by-prefix search on a million calls: the indexed search against
// the literal scan of PrefixList that it replaces (same answers, checked on
// the way), in calls per second.
//
//   dxcclookup_search_bench [DXCC.DAT [MASTER.SCP]]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kesto/awards/dxcc_file.h"
#include "kesto/awards/dxcc_search.h"
#include "kesto/awards/tests/dxcc_reference_search.h"

namespace {

// Loads the country list and a file of call signs, repeats the calls up to a million and times the
// indexed search over them. The first 20,000 then go through the reference scan, and each answer
// is compared with the indexed one. As the two runs differ in length, they are compared by calls
// per second. The exit status is 1 when an input is unusable or an answer differs.
constexpr size_t kCalls = 1000000;
constexpr size_t kScanCalls = 20000;  // the literal scan is too slow for all

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string list = argc > 1 ? argv[1] : KESTO_DATA_SOURCE_DIR "/DXCC.DAT";
  const std::string master = argc > 2 ? argv[2] : "/usr/share/hamradio-files/MASTER.SCP";
  std::string error;
  const auto file = kesto::awards::DxccFile::Load(list, &error);
  if (!file) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> unique;
  std::ifstream in(master);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') unique.push_back(line);
  }
  // An empty list has to stop here, because the fill below takes a remainder by its size.
  if (unique.empty()) {
    std::fprintf(stderr, "no calls in %s\n", master.c_str());
    return 1;
  }
  std::vector<std::string> calls;
  // The distinct calls are repeated in file order: with three of them, the fourth entry is the
  // first call again.
  calls.reserve(kCalls);
  while (calls.size() < kCalls) calls.push_back(unique[calls.size() % unique.size()]);

  // Built before the clock starts, so the cost of making the index is not in the figures.
  const kesto::awards::DxccSearch search(*file);
  long placed = 0;
  auto start = std::chrono::steady_clock::now();
  // Counting the placed calls also keeps the results in use, so the searches cannot be optimised
  // away.
  for (const std::string& call : calls) placed += search.Find(call, "240615").country != 0;
  const double indexed = Seconds(start);

  long scan_placed = 0, differ = 0;
  start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < kScanCalls; ++i) {
    const auto slow = kesto::awards::testing::ReferenceFind(*file, calls[i], "240615");
    scan_placed += slow.country != 0;
    differ += slow.country != search.Find(calls[i], "240615").country;
  }
  const double scan = Seconds(start);

  const double indexed_rate = kCalls / indexed;
  const double scan_rate = kScanCalls / scan;
  std::printf("calls: %zu (%zu distinct from %s), placed: %ld\n", calls.size(), unique.size(),
              master.c_str(), placed);
  // Nanoseconds per call are the inverse of the rate: 5,000,000 calls/s is 200 ns.
  std::printf("indexed search:    %12.0f calls/s  %7.1f ns/call\n", indexed_rate,
              1e9 / indexed_rate);
  std::printf("PrefixList scan:   %12.0f calls/s  %7.1f ns/call  (%zu calls, %ld differ)\n",
              scan_rate, 1e9 / scan_rate, kScanCalls, differ);
  std::printf("ratio indexed / scan: %.0f\n", indexed_rate / scan_rate);
  return differ == 0 ? 0 : 1;
}
