// The offline call book at the size of the FCC's amateur licence file: a
// synthetic l_amat.zip (EN, HD and AM in the published layouts, 5 % of the
// licences cancelled, some names in Latin-1), imported by kesto-callbook as
// a child process (wall time and peak resident memory against the goals of
// 60 s and 200 MB), then look-ups through the forms' interface: the first
// after opening the book, and warm ones (goal 50 us).
//   callbook_bench [ENTITIES]   (default 1,500,000)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "callbook/book_file.h"
#include "callbook/uls_callbook.h"

// Times a child importer and the look-ups that follow, on data it makes itself. WriteSet writes
// three pipe-separated files and packs them into one zip; main hands that zip to the importer,
// waits for it, then opens the resulting book in its own process. CallOf ties the two halves
// together: the same index gives the same call when the set is written and when look-ups are
// drawn, so no list of calls is passed along. Everything lives in a directory named after the
// process id, removed at the end of a full run.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Distinct calls: two-letter prefix, a digit, a three-letter suffix.
std::string CallOf(long i) {
  // The index is split into mixed digits: 17576 (26 cubed) suffixes, then 10 digits, then the
  // prefix. For example 17603 leaves s = 27, d = 1, p = 0 and gives KA1ABB. The first letter steps
  // down K, J, I, so calls repeat after 78 * 175760 = 13,709,280 indexes.
  std::string call;
  long s = i % 17576, d = (i / 17576) % 10, p = i / 175760;
  call += static_cast<char>('K' - (p / 26) % 3);
  call += static_cast<char>('A' + p % 26);
  call += static_cast<char>('0' + d);
  call += static_cast<char>('A' + s / 676);
  call += static_cast<char>('A' + (s / 26) % 26);
  call += static_cast<char>('A' + s % 26);
  return call;
}

// Builds one record with fields numbered from 1, where field 1 is the type and unset fields stay
// empty: count 4 with field 2 set to 9 and type AM gives AM|9|| and a line end. Positions in the
// set must lie between 2 and count, as the vector is indexed unchecked.
std::string Fields(int count, std::initializer_list<std::pair<int, std::string>> set,
                   const char* type) {
  std::vector<std::string> f(count + 1);
  for (const auto& [at, text] : set) f[at] = text;
  std::string line = type;
  for (int i = 2; i <= count; ++i) line += "|" + f[i];
  return line + "\r\n";
}

void WriteSet(const fs::path& dir, long entities) {
  // The \x escapes are single Latin-1 bytes. The letter after one must not be a hex digit, or the
  // compiler takes it into the escape.
  const char* first[] = {"John", "Mary", "Robert", "Jos\xE9", "Linda", "Fran\xE7ois", "Wei"};
  const char* last[] = {"Smith", "Johnson", "Mu\xF1oz", "Nguyen", "M\xFCller", "Brown"};
  const char* cities[] = {"Newington", "Albany", "Tucson", "Espa\xF1ola", "Madison", "Austin"};
  const char* states[] = {"CT", "NY", "AZ", "NM", "WI", "TX"};
  FILE* en = std::fopen((dir / "EN.dat").c_str(), "w");
  FILE* hd = std::fopen((dir / "HD.dat").c_str(), "w");
  FILE* am = std::fopen((dir / "AM.dat").c_str(), "w");
  // A fixed seed gives the same set for the same count, so import times can be compared between
  // runs.
  std::mt19937 random(7);
  for (long i = 0; i < entities; ++i) {
    // The id is unique and ascending, and it joins a licence's lines across the three files.
    std::string usi = std::to_string(100000 + i * 3);
    std::string call = CallOf(i);
    std::string f = first[random() % 7], l = last[random() % 6];
    // One index picks both city and state, so the two arrays must stay in step.
    int c = random() % 6;
    std::fputs(Fields(30,
                      {{2, usi},
                       {5, call},
                       {6, "L"},
                       {7, "L0" + usi},
                       {8, l + ", " + f},
                       {9, f},
                       {11, l},
                       {16, std::to_string(random() % 9999) + " Main St"},
                       {17, cities[c]},
                       {18, states[c]},
                       {19, std::to_string(10000 + random() % 89999) + "1234"},
                       {23, "000" + usi}},
                      "EN")
                   .c_str(),
               en);
    // Indexes 7, 27, 47 and so on get status C, one in twenty.
    std::fputs(Fields(59,
                      {{2, usi},
                       {5, call},
                       {6, i % 20 == 7 ? "C" : "A"},
                       {7, "HA"},
                       {8, "01/15/2020"},
                       {9, "01/15/2030"}},
                      "HD")
                   .c_str(),
               hd);
    std::fputs(Fields(18, {{2, usi}, {5, call}, {6, std::string(1, "EAGT"[i % 4])}}, "AM").c_str(),
               am);
  }
  // Closing flushes the buffered lines, which must be on file before libzip reads them.
  std::fclose(en);
  std::fclose(hd);
  std::fclose(am);
  int error = 0;
  zip_t* zip = zip_open((dir / "l_amat.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const char* name : {"EN.dat", "HD.dat", "AM.dat"}) {
    zip_source_t* source = zip_source_file(zip, (dir / name).c_str(), 0, -1);
    zip_file_add(zip, name, source, ZIP_FL_OVERWRITE);
  }
  // libzip reads the sources and writes the archive only here, so the .dat files may not be
  // removed earlier.
  if (zip_close(zip) != 0) {
    std::fprintf(stderr, "callbook_bench: cannot write the zip\n");
    std::exit(1);
  }
  for (const char* name : {"EN.dat", "HD.dat", "AM.dat"}) fs::remove(dir / name);
}

}  // namespace

int main(int argc, char** argv) {
  long entities = argc > 1 ? std::atol(argv[1]) : 1500000;
  fs::path dir = fs::temp_directory_path() / ("kesto-callbook-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto made = Clock::now();
  WriteSet(dir, entities);
  std::printf("synthetic l_amat.zip: %ld entities, %.1f MB, made in %.1f s\n", entities,
              fs::file_size(dir / "l_amat.zip") / 1e6,
              std::chrono::duration<double>(Clock::now() - made).count());

  std::string program = std::string(KESTO_BIN_DIR) + "/kesto-callbook";
  std::string zip = (dir / "l_amat.zip").string(), book = (dir / "fcc.book").string();
  // The array points into program, zip and book, which must stay unchanged until the spawn; the
  // null ends the list.
  std::vector<char*> args = {program.data(), const_cast<char*>("import"), zip.data(), book.data(),
                             nullptr};
  auto start = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) return 1;
  int status = 0;
  rusage usage{};
  // wait4 returns the usage of this one child, so the benchmark's own memory stays out of the
  // peak. Linux gives ru_maxrss in kilobytes, hence the division by 1024.
  wait4(pid, &status, 0, &usage);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  double peak_mb = usage.ru_maxrss / 1024.0;
  std::printf("import: %.1f s (goal 60 s), peak resident %.0f MB (goal 200 MB), book %.0f MB%s\n",
              seconds, peak_mb, fs::file_size(book) / 1e6,
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "  FAILED");

  std::string error;
  auto open_start = Clock::now();
  auto reader = kesto::callbook::BookReader::Open(book, &error);
  if (!reader) {
    std::fprintf(stderr, "callbook_bench: %s\n", error.c_str());
    return 1;
  }
  kesto::callbook::UlsCallBook callbook(std::move(reader));
  kesto::platform::CallBook::Reply reply;
  callbook.Lookup(CallOf(entities / 2), reply);
  std::printf("open and first look-up: %.0f us\n",
              std::chrono::duration<double, std::micro>(Clock::now() - open_start).count());

  std::mt19937 random(11);
  std::vector<std::string> calls;
  // The calls are made beforehand to keep CallOf out of the timed loops.
  for (int i = 0; i < 200000; ++i) calls.push_back(CallOf(random() % entities));
  long found = 0;
  for (const auto& c : calls) found += callbook.Lookup(c, reply);  // warms the mapping
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    auto t = Clock::now();
    for (const auto& c : calls) found += callbook.Lookup(c, reply);
    // Each round yields the mean per call, so a single slow look-up is averaged away.
    rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count() /
                     calls.size());
  }
  std::sort(rounds.begin(), rounds.end());
  // After the sort rounds[2] is the middle of five. The divisor 6 counts the warming pass with the
  // five timed ones, since found adds up over them all.
  std::printf(
      "warm look-up: %.2f us median of 5 rounds of %zu random calls (goal 50 us); "
      "%.0f %% found\n",
      rounds[2], calls.size(), 100.0 * found / (6.0 * calls.size()));
  fs::remove_all(dir);
  return 0;
}
