// The index engine against SQLite, on the same keys in one run: building an
// index of N contacts' keys (call, "!" name, "#" QTH: three per contact),
// N random finds, and one full ordered walk. SQLite holds the keys in a
// WITHOUT ROWID table with synchronous=OFF and journal_mode=OFF.
//
// The engine reads every node from a mapping of the whole file and the
// kernel's page cache holds all of it, so the fair SQLite is given the same:
// mmap_size covering the file, a page cache as large as the file and
// secure_delete=OFF, with 1 KB pages (the engine's node size) and with
// SQLite's default 4 KB pages. Each is built two ways: one autocommit per
// insert with exclusive locking, and all inserts in one transaction. The
// earlier rows are kept, labelled "2 MB cache, no mmap": 1 KB pages with
// SQLite's default cache and no mapping, built also with default locking.
//
// Also counts the pwrite calls of both and the bare cost of as many 1 KB
// pwrites, to show how close the inserts come to their I/O.
//
//   index_bench [CONTACTS] [--rounds N] [--engine]   (--engine: the engine
//                                        alone, for profiling)
//
// The engine and the SQLite set-ups take turns in each of N rounds (default
// 3) and every figure is the median of the rounds. The insert goal is
// measured against SQLite's fastest autocommit set-up of the run.

#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "index/block_io.h"
#include "index/idx.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// --- Keys -------------------------------------------------------------------

struct Workload {
  std::vector<std::string> keys;  // three per contact, in the order added
  std::vector<int32_t> records;
  std::vector<int> lookups;  // indexes into keys
};

std::string RandomCall(std::mt19937& rng) {
  static const char* prefixes[] = {"DL", "W",  "K",   "N",  "G",  "F",  "I",  "JA",
                                   "VK", "PY", "OH",  "SM", "UA", "EA", "ON", "PA",
                                   "OK", "SP", "HB9", "OE", "LU", "ZL", "VE", "YB"};
  std::string call = prefixes[rng() % 24];
  call += static_cast<char>('0' + rng() % 10);
  int suffix = 1 + rng() % 3;
  for (int i = 0; i < suffix; ++i) call += static_cast<char>('A' + rng() % 26);
  if (rng() % 10 == 0) call += "/P";
  if (rng() % 40 == 0) call = "EA8/" + call;
  if (call.size() < 4) call += 'X';
  if (call.size() > 12) call.resize(12);
  return call;
}

std::string RandomWord(std::mt19937& rng, int min, int max) {
  static const char* syllables[] = {"AN", "BER", "LIN", "HA", "NS",  "MAR", "TIN", "O",
                                    "KA", "RL",  "STO", "CK", "HOL", "M",   "ER",  "IK"};
  int n = min + rng() % (max - min + 1);
  std::string w;
  while (static_cast<int>(w.size()) < n) w += syllables[rng() % 16];
  w.resize(n);
  return w;
}

Workload MakeWorkload(int contacts) {
  std::mt19937 rng(20261222);
  // Repeated contacts: a pool of calls a third the size of the log, names and
  // places from smaller pools, as in a real log.
  std::vector<std::string> calls, names, places;
  for (int i = 0; i < contacts / 3 + 1; ++i) calls.push_back(RandomCall(rng));
  for (int i = 0; i < 5000; ++i) names.push_back(RandomWord(rng, 3, 9));
  for (int i = 0; i < 20000; ++i) places.push_back(RandomWord(rng, 4, 12));
  Workload w;
  w.keys.reserve(3 * contacts);
  for (int c = 0; c < contacts; ++c) {
    int32_t record = c + 2;
    // Most contacts are with a few frequent stations.
    size_t call = rng() % 4 == 0 ? rng() % 500 : rng() % calls.size();
    w.keys.push_back(calls[call]);
    w.keys.push_back("!" + names[rng() % names.size()]);
    w.keys.push_back("#" + places[rng() % places.size()]);
    for (int i = 0; i < 3; ++i) w.records.push_back(record);
  }
  for (int i = 0; i < contacts; ++i) w.lookups.push_back(rng() % w.keys.size());
  return w;
}

// --- pwrite counting for SQLite's unix VFS ----------------------------------

long g_sqlite_writes = 0;
sqlite3_syscall_ptr g_real_pwrite = nullptr;
sqlite3_syscall_ptr g_real_pwrite64 = nullptr;
sqlite3_syscall_ptr g_real_write = nullptr;

ssize_t CountingPwrite(int fd, const void* buf, size_t n, off_t off) {
  ++g_sqlite_writes;
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(g_real_pwrite)(fd, buf, n,
                                                                                       off);
}
ssize_t CountingPwrite64(int fd, const void* buf, size_t n, off64_t off) {
  ++g_sqlite_writes;
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(g_real_pwrite64)(fd, buf,
                                                                                           n, off);
}
ssize_t CountingWrite(int fd, const void* buf, size_t n) {
  ++g_sqlite_writes;
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(g_real_write)(fd, buf, n);
}

void CountSqliteWrites() {
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  g_real_pwrite = vfs->xGetSystemCall(vfs, "pwrite");
  g_real_pwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
  g_real_write = vfs->xGetSystemCall(vfs, "write");
  if (g_real_pwrite) {
    vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(CountingPwrite));
  }
  if (g_real_pwrite64) {
    vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(CountingPwrite64));
  }
  if (g_real_write) {
    vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(CountingWrite));
  }
}

// --- The two contenders -----------------------------------------------------

struct Figures {
  double build = 0;
  double find = 0;
  double walk = 0;
  long writes = 0;
  long build_reads = 0;  // node reads, from the mapping or with pread
  long find_reads = 0;
  long build_preads = 0;  // of them with pread
  long find_preads = 0;
  long walked = 0;
};

Figures RunEngine(const Workload& w) {
  using namespace kesto::index;
  Figures f;
  IdxCreate("BENCH.IDX", 1, 0);
  long writes_before = IoStats().writes;
  auto node_reads = [] { return IoStats().reads + IoStats().mapped_reads; };
  long reads_before = node_reads();
  long preads_before = IoStats().reads;
  auto t = Clock::now();
  for (size_t i = 0; i < w.keys.size(); ++i) IdxAdd(w.keys[i].c_str(), w.records[i], 0);
  f.build = Seconds(t);
  f.writes = IoStats().writes - writes_before;
  f.build_reads = node_reads() - reads_before;
  f.build_preads = IoStats().reads - preads_before;
  long sum = 0;
  reads_before = node_reads();
  preads_before = IoStats().reads;
  t = Clock::now();
  for (int i : w.lookups) sum += IdxFind(w.keys[i].c_str(), 0);
  f.find = Seconds(t);
  f.find_reads = node_reads() - reads_before;
  f.find_preads = IoStats().reads - preads_before;
  t = Clock::now();
  long bytes = 0;
  for (int32_t r = IdxFirst(0); r != -1; r = IdxNext(0)) {
    bytes += static_cast<long>(std::strlen(IdxCurrentKey(0)));
    ++f.walked;
  }
  f.walk = Seconds(t);
  IdxClose(0);
  if (sum == 42 && bytes == 42) std::printf(" ");  // keep the work
  return f;
}

// The finds and the walk on the index RunEngine left.
Figures RunEngineReads(const Workload& w) {
  using namespace kesto::index;
  Figures f;
  IdxOpen("BENCH.IDX", 1, 0);
  long sum = 0;
  auto t = Clock::now();
  for (int i : w.lookups) sum += IdxFind(w.keys[i].c_str(), 0);
  f.find = Seconds(t);
  t = Clock::now();
  for (int32_t r = IdxFirst(0); r != -1; r = IdxNext(0)) ++f.walked;
  f.walk = Seconds(t);
  IdxClose(0);
  if (sum == 42) std::printf(" ");
  return f;
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s: %s\n", sql, error);
    std::exit(1);
  }
}

enum class Mode { kExclusiveAutocommit, kDefaultAutocommit, kOneTransaction };

// How SQLite is set up: `fair` gives it the engine's advantages (the whole
// file mapped and cached, no overwriting of freed content).
struct SqliteSetup {
  int page_size = 1024;
  bool fair = true;
};

Figures RunSqlite(const Workload& w, Mode mode, SqliteSetup setup, bool queries) {
  Figures f;
  const char* file = "bench.sqlite";
  unlink(file);
  sqlite3* db;
  if (sqlite3_open(file, &db) != SQLITE_OK) std::exit(1);
  Exec(db, ("PRAGMA page_size=" + std::to_string(setup.page_size)).c_str());
  Exec(db, "PRAGMA synchronous=OFF");
  Exec(db, "PRAGMA journal_mode=OFF");
  if (setup.fair) {
    // The keys take about 45 bytes a row with their b-tree overhead: room for
    // all of them, and some to spare, in the mapping and in the cache.
    long long bytes = 100LL * static_cast<long long>(w.keys.size()) + (64LL << 20);
    Exec(db, ("PRAGMA mmap_size=" + std::to_string(bytes)).c_str());
    Exec(db, ("PRAGMA cache_size=-" + std::to_string(bytes / 1024)).c_str());
    Exec(db, "PRAGMA secure_delete=OFF");
  }
  if (mode != Mode::kDefaultAutocommit) Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
  Exec(db,
       "CREATE TABLE k(key TEXT NOT NULL, rec INTEGER NOT NULL, PRIMARY KEY(key, rec))"
       " WITHOUT ROWID");
  sqlite3_stmt* insert;
  sqlite3_prepare_v2(db, "INSERT INTO k VALUES(?1, ?2)", -1, &insert, nullptr);
  long writes_before = g_sqlite_writes;
  auto t = Clock::now();
  if (mode == Mode::kOneTransaction) Exec(db, "BEGIN");
  for (size_t i = 0; i < w.keys.size(); ++i) {
    sqlite3_bind_text(insert, 1, w.keys[i].data(), static_cast<int>(w.keys[i].size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, w.records[i]);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      std::fprintf(stderr, "sqlite insert: %s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    sqlite3_reset(insert);
  }
  if (mode == Mode::kOneTransaction) Exec(db, "COMMIT");
  f.build = Seconds(t);
  f.writes = g_sqlite_writes - writes_before;
  sqlite3_finalize(insert);
  if (queries) {
    sqlite3_stmt* find;
    sqlite3_prepare_v2(db, "SELECT rec FROM k WHERE key = ?1 LIMIT 1", -1, &find, nullptr);
    long sum = 0;
    t = Clock::now();
    for (int i : w.lookups) {
      sqlite3_bind_text(find, 1, w.keys[i].data(), static_cast<int>(w.keys[i].size()),
                        SQLITE_STATIC);
      if (sqlite3_step(find) == SQLITE_ROW) sum += sqlite3_column_int(find, 0);
      sqlite3_reset(find);
    }
    f.find = Seconds(t);
    sqlite3_finalize(find);
    sqlite3_stmt* scan;
    sqlite3_prepare_v2(db, "SELECT key, rec FROM k ORDER BY key", -1, &scan, nullptr);
    long bytes = 0;
    t = Clock::now();
    while (sqlite3_step(scan) == SQLITE_ROW) {
      bytes += sqlite3_column_bytes(scan, 0) + sqlite3_column_int(scan, 1) * 0;
      ++f.walked;
    }
    f.walk = Seconds(t);
    sqlite3_finalize(scan);
    if (sum == 42 && bytes == 42) std::printf(" ");
  }
  sqlite3_close(db);
  unlink(file);
  return f;
}

// The bare cost of `count` 1 KB pwrites at random block positions of a file
// of `blocks` blocks.
double PwriteCost(long count, long blocks) {
  int fd = open("PWRITE.BIN", O_RDWR | O_CREAT | O_TRUNC, 0644);
  char block[1024] = {1};
  for (long b = 0; b < blocks; ++b) {
    if (pwrite(fd, block, sizeof block, b * 1024) != 1024) std::exit(1);
  }
  std::mt19937 rng(7);
  auto t = Clock::now();
  for (long i = 0; i < count; ++i) {
    if (pwrite(fd, block, sizeof block, (rng() % blocks) * 1024) != 1024) std::exit(1);
  }
  double s = Seconds(t);
  close(fd);
  unlink("PWRITE.BIN");
  return s;
}

// The bare cost of `count` 1 KB preads at random block positions.
double PreadCost(long count, long blocks) {
  int fd = open("PREAD.BIN", O_RDWR | O_CREAT | O_TRUNC, 0644);
  char block[1024] = {1};
  for (long b = 0; b < blocks; ++b) {
    if (pwrite(fd, block, sizeof block, b * 1024) != 1024) std::exit(1);
  }
  std::mt19937 rng(11);
  auto t = Clock::now();
  for (long i = 0; i < count; ++i) {
    if (pread(fd, block, sizeof block, (rng() % blocks) * 1024) != 1024) std::exit(1);
  }
  double s = Seconds(t);
  close(fd);
  unlink("PREAD.BIN");
  return s;
}

void Line(const char* what, double seconds, long operations) {
  std::printf("  %-44s %8.3f s  %8.3f us/op\n", what, seconds, 1e6 * seconds / operations);
}

}  // namespace

int main(int argc, char** argv) {
  int contacts = 1000000;
  int rounds = 3;
  bool engine_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--engine") == 0) {
      engine_only = true;
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      contacts = std::atoi(argv[i]);
    }
  }
  if (contacts < 1) contacts = 1000000;
  char dir[] = "/tmp/kesto-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 1;
  CountSqliteWrites();

  Workload w = MakeWorkload(contacts);
  long keys = static_cast<long>(w.keys.size());
  long finds = static_cast<long>(w.lookups.size());
  std::printf("%d contacts, %ld keys (call, !name, #QTH), %ld finds, SQLite %s\n", contacts, keys,
              finds, sqlite3_libversion());

  // The engine and every SQLite set-up take turns in each round, so a
  // change of the machine's load falls on all of them; each figure is the
  // median of the rounds.
  struct Contender {
    const char* name;
    std::function<Figures()> run;
    std::vector<Figures> rounds;
  };
  long blocks = 0;
  const SqliteSetup fair1k{1024, true}, fair4k{4096, true}, old1k{1024, false};
  std::vector<Contender> contenders = {
      {"engine",
       [&] {
         Figures f = RunEngine(w);
         int fd = open("BENCH.IDX", O_RDONLY);
         blocks = (lseek(fd, 0, SEEK_END) - 1030) / 1024;
         close(fd);
         if (!engine_only) unlink("BENCH.IDX");
         return f;
       },
       {}},
  };
  if (!engine_only) {
    contenders.push_back({"fair1k_exclusive", [&] { return RunSqlite(w, Mode::kExclusiveAutocommit, fair1k, true); }, {}});
    contenders.push_back({"fair1k_one", [&] { return RunSqlite(w, Mode::kOneTransaction, fair1k, false); }, {}});
    contenders.push_back({"fair4k_exclusive", [&] { return RunSqlite(w, Mode::kExclusiveAutocommit, fair4k, true); }, {}});
    contenders.push_back({"fair4k_one", [&] { return RunSqlite(w, Mode::kOneTransaction, fair4k, false); }, {}});
    contenders.push_back({"exclusive", [&] { return RunSqlite(w, Mode::kExclusiveAutocommit, old1k, true); }, {}});
    contenders.push_back({"locking", [&] { return RunSqlite(w, Mode::kDefaultAutocommit, old1k, false); }, {}});
    contenders.push_back({"one", [&] { return RunSqlite(w, Mode::kOneTransaction, old1k, false); }, {}});
  }
  for (int round = 0; round < rounds; ++round) {
    for (Contender& c : contenders) {
      if (engine_only && round > 0) break;
      c.rounds.push_back(c.run());
    }
  }
  // The median of each timed field over the rounds (counts from the first).
  auto median_of = [](const std::vector<Figures>& v) {
    auto med = [&](double Figures::*field) {
      std::vector<double> xs;
      for (const Figures& f : v) xs.push_back(f.*field);
      std::sort(xs.begin(), xs.end());
      return xs[xs.size() / 2];
    };
    Figures m = v.front();
    m.build = med(&Figures::build);
    m.find = med(&Figures::find);
    m.walk = med(&Figures::walk);
    return m;
  };
  auto spread_of = [](const std::vector<Figures>& v) {
    double lo = 1e30, hi = 0;
    for (const Figures& f : v) lo = std::min(lo, f.build), hi = std::max(hi, f.build);
    return std::make_pair(lo, hi);
  };
  Figures idx = median_of(contenders[0].rounds);
  if (engine_only) {
    Line("index engine build", idx.build, keys);
    Line("index engine IdxFind", idx.find, finds);
    Line("index engine IdxFirst/IdxNext", idx.walk, idx.walked);
    // Again on the finished file, for steadier figures while profiling.
    for (int i = 0; i < 4; ++i) {
      Figures again = RunEngineReads(w);
      Line("  again: IdxFind", again.find, finds);
      Line("  again: IdxFirst/IdxNext", again.walk, again.walked);
    }
    unlink("BENCH.IDX");
    rmdir(dir);
    return 0;
  }
  Figures fair1k_exclusive = median_of(contenders[1].rounds);
  Figures fair1k_one = median_of(contenders[2].rounds);
  Figures fair4k_exclusive = median_of(contenders[3].rounds);
  Figures fair4k_one = median_of(contenders[4].rounds);
  Figures exclusive = median_of(contenders[5].rounds);
  Figures locking = median_of(contenders[6].rounds);
  Figures one = median_of(contenders[7].rounds);
  std::printf("\n%d alternating rounds; build times lowest-highest:\n", rounds);
  for (const Contender& c : contenders) {
    auto [lo, hi] = spread_of(c.rounds);
    std::printf("  %-20s %8.3f-%.3f s\n", c.name, lo, hi);
  }
  // The insert anchor: SQLite's fastest autocommit set-up in this run (its
  // default cache can beat the large one for exclusive autocommit).
  const Figures* fastest_autocommit = &fair1k_exclusive;
  const char* fastest_name = "fair 1 KB exclusive";
  for (auto [f, name] : {std::pair{&fair4k_exclusive, "fair 4 KB exclusive"},
                         std::pair{&exclusive, "2 MB cache 1 KB exclusive"},
                         std::pair{&locking, "2 MB cache 1 KB default lock"}}) {
    if (f->build < fastest_autocommit->build) fastest_autocommit = f, fastest_name = name;
  }
  double pwrite_seconds = PwriteCost(idx.writes, blocks > 0 ? blocks : 1);
  double build_pread_seconds = PreadCost(idx.build_preads, blocks > 0 ? blocks : 1);
  double find_pread_seconds = PreadCost(idx.find_preads, blocks > 0 ? blocks : 1);

  std::printf("\nbuild (%ld inserts)\n", keys);
  Line("index engine (write-through)", idx.build, keys);
  Line("fair SQLite 1 KB, exclusive autocommit", fair1k_exclusive.build, keys);
  Line("fair SQLite 1 KB, one transaction", fair1k_one.build, keys);
  Line("fair SQLite 4 KB, exclusive autocommit", fair4k_exclusive.build, keys);
  Line("fair SQLite 4 KB, one transaction", fair4k_one.build, keys);
  Line("old: SQLite 2 MB cache, no mmap, exclusive", exclusive.build, keys);
  Line("old: SQLite 2 MB cache, no mmap, default lock", locking.build, keys);
  Line("old: SQLite 2 MB cache, no mmap, one transaction", one.build, keys);
  std::printf("\nfinds (%ld)\n", finds);
  Line("index engine IdxFind", idx.find, finds);
  Line("fair SQLite 1 KB point lookup", fair1k_exclusive.find, finds);
  Line("fair SQLite 4 KB point lookup", fair4k_exclusive.find, finds);
  Line("old: SQLite 2 MB cache, no mmap, point lookup", exclusive.find, finds);
  std::printf("\nordered walk (%ld entries; SQLite %ld rows)\n", idx.walked, exclusive.walked);
  Line("index engine IdxFirst/IdxNext", idx.walk, idx.walked);
  Line("fair SQLite 1 KB ORDER BY key scan", fair1k_exclusive.walk, idx.walked);
  Line("fair SQLite 4 KB ORDER BY key scan", fair4k_exclusive.walk, idx.walked);
  Line("old: SQLite 2 MB cache, no mmap, scan", exclusive.walk, idx.walked);

  std::printf("\nratios (engine time / SQLite time; goal in brackets)\n");
  auto ratio = [](const char* what, double engine, double sqlite, const char* goal) {
    std::printf("  %-48s %6.3f  %s\n", what, engine / sqlite, goal);
  };
  std::printf("  %-48s %6.3f  [<= 0.5] (the anchor: %s, %.3f s)\n",
              "inserts vs SQLite's fastest autocommit", idx.build / fastest_autocommit->build,
              fastest_name, fastest_autocommit->build);
  ratio("inserts vs fair 1 KB exclusive autocommit", idx.build, fair1k_exclusive.build, "");
  ratio("inserts vs fair 4 KB exclusive autocommit", idx.build, fair4k_exclusive.build, "");
  ratio("inserts vs fair 1 KB one transaction", idx.build, fair1k_one.build, "");
  ratio("inserts vs fair 4 KB one transaction", idx.build, fair4k_one.build, "");
  ratio("finds vs fair 1 KB point lookups", idx.find, fair1k_exclusive.find, "[<= 0.5]");
  ratio("finds vs fair 4 KB point lookups", idx.find, fair4k_exclusive.find, "[<= 0.5]");
  ratio("walk vs fair 1 KB ordered scan", idx.walk, fair1k_exclusive.walk, "[<= 0.5]");
  ratio("walk vs fair 4 KB ordered scan", idx.walk, fair4k_exclusive.walk, "[<= 0.5]");
  ratio("old: inserts vs exclusive autocommit", idx.build, exclusive.build, "[<= 0.5]");
  ratio("old: inserts vs default autocommit", idx.build, locking.build, "[<= 0.2]");
  ratio("old: inserts vs one transaction", idx.build, one.build, "");
  ratio("old: finds vs point lookups", idx.find, exclusive.find, "[<= 0.5]");
  ratio("old: walk vs ordered scan", idx.walk, exclusive.walk, "[<= 1.0]");

  std::printf("\nwrites during the build\n");
  std::printf("  index engine pwrite calls            %ld (%.2f per insert)\n", idx.writes,
              static_cast<double>(idx.writes) / keys);
  std::printf("  fair SQLite 1 KB exclusive writes    %ld (%.2f per insert)\n",
              fair1k_exclusive.writes, static_cast<double>(fair1k_exclusive.writes) / keys);
  std::printf("  fair SQLite 4 KB exclusive writes    %ld (%.2f per insert)\n",
              fair4k_exclusive.writes, static_cast<double>(fair4k_exclusive.writes) / keys);
  std::printf("  old SQLite exclusive autocommit      %ld (%.2f per insert)\n", exclusive.writes,
              static_cast<double>(exclusive.writes) / keys);
  std::printf("  old SQLite default autocommit        %ld (%.2f per insert)\n", locking.writes,
              static_cast<double>(locking.writes) / keys);
  std::printf("  old SQLite one transaction           %ld\n", one.writes);
  std::printf("  bare cost of %ld 1 KB pwrites       %.3f s; inserts take %.2f x that\n",
              idx.writes, pwrite_seconds, idx.build / pwrite_seconds);
  std::printf(
      "  index engine node reads              %ld (%.2f per insert), %ld with pread"
      " (bare cost %.3f s), the rest from the mapping\n",
      idx.build_reads, static_cast<double>(idx.build_reads) / keys, idx.build_preads,
      build_pread_seconds);
  std::printf("  inserts take %.2f x their bare pwrite + pread cost\n",
              idx.build / (pwrite_seconds + build_pread_seconds));
  std::printf("\nreads during the finds\n");
  std::printf(
      "  index engine node reads              %ld (%.2f per find), %ld with pread"
      " (bare cost %.3f s, %.0f%% of the find time)\n",
      idx.find_reads, static_cast<double>(idx.find_reads) / finds, idx.find_preads,
      find_pread_seconds, 100 * find_pread_seconds / idx.find);
  std::printf("  index file: %ld blocks of 1 KB\n", blocks);
  rmdir(dir);
  return 0;
}
