// demolog: makes a demo log, KESTO.DAT with a control record and plausible
// contacts, through the project's own record code, and its index KESTO.IDX
// with the call, name and QTH keys the add form gives each contact.
//
//   demolog [--call CALL] [--contacts N] [--seed S] [--dir DIR] [--force]

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/log_writer.h"
#include "platform/fatal.h"
#include "tools/demolog/call_signs.h"
#include "tools/demolog/demo_contacts.h"

namespace {

namespace fs = std::filesystem;
using namespace kesto;

constexpr std::string_view kUsage =
    "usage: demolog [--call CALL] [--contacts N] [--seed S] [--dir DIR] [--force]\n"
    "  --call CALL    the station's own call sign, at most 6 characters (default N0CALL);\n"
    "                 --call \"\" leaves the control record as setup first writes it,\n"
    "                 with no settings stored\n"
    "  --contacts N   number of contacts (default 300)\n"
    "  --seed S       seed of the generator; the same seed gives the same log (default 1)\n"
    "  --dir DIR      directory to write KESTO.DAT and KESTO.IDX into (default: the current one)\n"
    "  --force        replace an existing KESTO.DAT\n";

struct Options {
  std::string call = "N0CALL";
  kesto::demolog::DemoContactOptions contacts;
  fs::path dir = ".";
  bool force = false;
};

[[noreturn]] void Usage(std::string_view problem) {
  std::fprintf(stderr, "demolog: %.*s\n%.*s", static_cast<int>(problem.size()), problem.data(),
               static_cast<int>(kUsage.size()), kUsage.data());
  std::exit(1);
}

template <typename T>
T ParseNumber(std::string_view option, std::string_view text, T low, T high) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    Usage(std::string(option) + ": not a number from " + std::to_string(low) + " to " +
          std::to_string(high) + ": " + std::string(text));
  }
  return value;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) Usage(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage.data(), stdout);
      std::exit(0);
    } else if (arg == "--call") {
      options.call = value();
    } else if (arg == "--contacts") {
      options.contacts.contacts = ParseNumber<std::int32_t>(arg, value(), 0, 100'000'000);
    } else if (arg == "--seed") {
      options.contacts.seed = ParseNumber<std::uint64_t>(arg, value(), 0, UINT64_MAX);
    } else if (arg == "--dir") {
      options.dir = std::string(value());
    } else if (arg == "--force") {
      options.force = true;
    } else {
      Usage("unknown argument: " + std::string(arg));
    }
  }
  for (char& c : options.call) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) {
      Usage("--call: letters, digits and \"/\" only: " + options.call);
    }
  }
  if (options.call.size() > logdata::kUserCallLength) {
    Usage("--call: at most 6 characters: " + options.call);
  }
  return options;
}

// The log file in `dir`: an existing one whatever the case of its name
// (file names match without regard to case), else KESTO.DAT.
fs::path LogPath(const fs::path& dir, bool& exists) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (name == logdata::kLogFileName) {
      exists = true;
      return entry.path();
    }
  }
  if (error) platform::FatalFileError("read directory", dir.string(), error.value());
  exists = false;
  return dir / std::string(logdata::kLogFileName);
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramName("demolog");
  const Options options = ParseOptions(argc, argv);

  bool exists = false;
  const fs::path path = LogPath(options.dir, exists);
  if (exists && !options.force) {
    std::fprintf(stderr, "demolog: %s exists; use --force to replace it\n", path.c_str());
    return 1;
  }

  std::vector<std::string> calls = demolog::ReadCallSigns(demolog::kMasterScpPath);
  if (calls.empty()) calls = demolog::BuiltInCallSigns();

  // Without a call sign the log looks as if setup had never stored the
  // operator's settings.
  logdata::LogRecord control = logdata::NewControlRecord();
  if (!options.call.empty()) logdata::StoreSettings(control, options.call, "5", 0);

  logdata::LogWriter writer(path.string());
  writer.WriteRaw(control);
  // The index as the add form leaves it: no end markers until a maintenance
  // run, and the keys of deleted contacts still in it.
  const std::string index_path = (path.parent_path() / "KESTO.IDX").string();
  index::IndexBuffers keys;
  keys.slot = index::kKestoIdxSlot;
  index::IdxCreate(index_path.c_str(), 1, keys.slot);
  std::int32_t deleted = 0;
  long key_count = 0;
  demolog::GenerateContacts(options.contacts, calls,
                            [&](std::int32_t n, const logdata::LogRecord& contact) {
                              if (logdata::IsDeleted(contact)) ++deleted;
                              writer.WriteContact(contact);
                              key_count += index::AddLogKeys(keys, index::AddFormKeys(contact), n);
                            });
  writer.Finish();
  index::CloseIndex(keys);
  std::printf("demolog: wrote %s: control record for %s and %d contacts (%d deleted)\n",
              path.c_str(), options.call.empty() ? "no call sign" : options.call.c_str(),
              writer.records() - 1, deleted);
  std::printf("demolog: wrote %s: %ld keys\n", index_path.c_str(), key_count);
  return 0;
}
