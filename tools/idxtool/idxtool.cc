// idxtool: the index engine from the command line, for operators and tests.
//
//   idxtool create FILE
//   idxtool add FILE [--dups]        lines KEY<TAB>RECNO from standard input
//   idxtool delete FILE [--dups]     lines KEY<TAB>RECNO from standard input
//   idxtool find FILE KEY [--dups]
//   idxtool seek FILE KEY [--dups]
//   idxtool dump FILE                every entry as KEY<TAB>RECNO in key order
//   idxtool check FILE               integrity check and a summary
//   idxtool check KESTO.ADX [KESTO.DAT]   the log's companion file, and with
//                                    the log how many entries are stale
//
// Exit codes: 0 done; 1 a key not found, a line refused, or a fault found by
// check; 2 a usage error, a malformed input line, or a damaged file (every
// command but create checks the file before it opens it).

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "index/check.h"
#include "index/idx.h"
#include "index/index_format.h"
#include "logdata/companion_check.h"
#include "platform/files/file_names.h"
#include "platform/devices/program_options.h"

namespace {

using kesto::index::CheckIndexFile;
using kesto::index::CheckResult;

constexpr int kSlot = 0;

constexpr char kUsage[] =
    "usage: idxtool create FILE\n"
    "       idxtool add FILE [--dups]      (lines KEY<TAB>RECNO on standard input)\n"
    "       idxtool delete FILE [--dups]   (lines KEY<TAB>RECNO on standard input)\n"
    "       idxtool find FILE KEY [--dups]\n"
    "       idxtool seek FILE KEY [--dups]\n"
    "       idxtool dump FILE\n"
    "       idxtool check FILE\n"
    "       idxtool check KESTO.ADX [KESTO.DAT]   (the log's companion file)\n"
    "       idxtool --help | --version\n"
    "\n"
    "Reads, changes and checks KESTO's B-tree index files (KESTO.IDX, QSL.IDX, ...).\n"
    "--dups allows equal keys. Exit status: 0 done; 1 a key not found, a line\n"
    "refused, or a fault found by check; 2 a bad command line, a malformed input\n"
    "line, or a damaged file.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return kesto::platform::kExitBadCommandLine;
}

bool KeyUsable(const std::string& key) {
  return !key.empty() && key.size() <= static_cast<size_t>(kesto::index::kMaxKeyLength) &&
         key.find('\0') == std::string::npos;
}

// Refuses a damaged file before the engine sees it.
bool Sound(const std::string& file) {
  CheckResult r = CheckIndexFile(file);
  if (!r.ok) std::fprintf(stderr, "idxtool: %s: %s\n", file.c_str(), r.fault.c_str());
  return r.ok;
}

bool ParseRecord(const std::string& text, int32_t* record) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  *record = static_cast<int32_t>(v);
  return true;
}

int Apply(const std::string& file, bool adding, bool dups) {
  if (!Sound(file)) return 2;
  kesto::index::IdxOpen(file.c_str(), dups, kSlot);
  std::string line;
  long number = 0;
  int status = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t tab = line.rfind('\t');
    int32_t record = 0;
    std::string key = tab == std::string::npos ? line : line.substr(0, tab);
    if (tab == std::string::npos || !KeyUsable(key) || !ParseRecord(line.substr(tab + 1), &record)) {
      std::fprintf(stderr, "idxtool: line %ld: expected KEY<TAB>RECNO with a key of 1 to 99 bytes\n",
                   number);
      kesto::index::IdxClose(kSlot);
      return 2;
    }
    int result = adding ? kesto::index::IdxAdd(key.c_str(), record, kSlot)
                        : kesto::index::IdxDelete(key.c_str(), record, kSlot);
    if (result != 1) {
      std::fprintf(stderr, "idxtool: line %ld: %s %d %s\n", number, key.c_str(), record,
                   adding ? "refused" : "not found");
      status = 1;
    }
  }
  kesto::index::IdxClose(kSlot);
  return status;
}

int Lookup(const std::string& file, const std::string& key, bool seek, bool dups) {
  if (!KeyUsable(key)) return Usage();
  if (!Sound(file)) return 2;
  kesto::index::IdxOpen(file.c_str(), dups, kSlot);
  // A fresh slot's key record holds -1, so a seek past the end gives -1 too.
  int32_t record = seek ? kesto::index::IdxSeek(key.c_str(), -1, kSlot)
                        : kesto::index::IdxFind(key.c_str(), kSlot);
  bool found = record != -1;
  if (found) std::printf("%s\t%d\n", kesto::index::IdxCurrentKey(kSlot), record);
  kesto::index::IdxClose(kSlot);
  if (!found) std::fprintf(stderr, "idxtool: %s: no entry\n", key.c_str());
  return found ? 0 : 1;
}

int Dump(const std::string& file) {
  CheckResult r = CheckIndexFile(file);
  if (!r.ok) {
    std::fprintf(stderr, "idxtool: %s: %s\n", file.c_str(), r.fault.c_str());
    return 2;
  }
  kesto::index::IdxOpen(file.c_str(), 1, kSlot);
  // Counted, not ended by -1, so that an entry holding -1 is dumped too.
  for (long i = 0; i < r.entries; ++i) {
    int32_t record = i == 0 ? kesto::index::IdxFirst(kSlot) : kesto::index::IdxNext(kSlot);
    std::printf("%s\t%d\n", kesto::index::IdxCurrentKey(kSlot), record);
  }
  kesto::index::IdxClose(kSlot);
  return 0;
}

bool IsCompanionFile(const std::string& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return false;
  char head[8] = {};
  const std::size_t n = std::fread(head, 1, sizeof head, in);
  std::fclose(in);
  return kesto::logdata::LooksLikeCompanion(std::string_view(head, n));
}

int CheckCompanion(const std::string& file, const std::string& log) {
  const kesto::logdata::CompanionCheck r = kesto::logdata::CheckCompanionFile(file, log);
  if (!r.ok) {
    std::fprintf(stderr, "idxtool: %s: %s\n", file.c_str(), r.fault.c_str());
    return 1;
  }
  std::printf("%s: companion, %ld entries, %ld contacts, %ld fields", file.c_str(), r.entries,
              r.contacts, r.fields);
  if (!log.empty()) std::printf(", %ld stale", r.stale);
  if (r.torn) std::printf(", a torn last entry (cut off by the next writer)");
  std::printf("\n");
  return 0;
}

int Check(const std::string& file) {
  if (IsCompanionFile(file)) return CheckCompanion(file, "");
  CheckResult r = CheckIndexFile(file);
  if (!r.ok) {
    std::fprintf(stderr, "idxtool: %s: %s\n", file.c_str(), r.fault.c_str());
    return 1;
  }
  std::printf("%s: height %d, %ld nodes, %ld entries, %ld free blocks", file.c_str(), r.height,
              r.nodes, r.entries, r.free_blocks);
  if (r.unused_blocks > 0) std::printf(", %ld blocks in neither", r.unused_blocks);
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code =
          kesto::platform::HandleStandardOptions(argc, argv, {"idxtool", kUsage, {"--dups"}})) {
    return *code;
  }
  std::vector<std::string> args;
  bool dups = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dups") == 0) {
      dups = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (args.size() < 2) return Usage();
  const std::string& command = args[0];
  // Names match without regard to case, as everywhere in the system.
  std::string file = command == "create" ? args[1]
                                         : kesto::platform::FindFile(args[1]).value_or(args[1]);
  bool takes_dups = command == "add" || command == "delete" || command == "find" ||
                    command == "seek";
  if (dups && !takes_dups) return Usage();
  if (command == "create" && args.size() == 2) {
    kesto::index::IdxCreate(file.c_str(), 1, kSlot);
    kesto::index::IdxClose(kSlot);
    return 0;
  }
  if ((command == "add" || command == "delete") && args.size() == 2) {
    return Apply(file, command == "add", dups);
  }
  if ((command == "find" || command == "seek") && args.size() == 3) {
    return Lookup(file, args[2], command == "seek", dups);
  }
  if (command == "dump" && args.size() == 2) return Dump(file);
  if (command == "check" && args.size() == 2) return Check(file);
  if (command == "check" && args.size() == 3 && IsCompanionFile(file))
    return CheckCompanion(file, kesto::platform::FindFile(args[2]).value_or(args[2]));
  return Usage();
}
