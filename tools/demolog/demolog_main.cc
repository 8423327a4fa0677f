// demolog: makes a demo log, KESTO.DAT with a control record and plausible
// contacts, through the project's own record code; its index KESTO.IDX with
// the call, name and QTH keys the add form gives each contact; and the QSL
// statistics KESTO.QSL with QSL.IDX as the add form's QSL update leaves them
// after logging each contact with its QSL bits.
//
//   demolog [--call CALL] [--contacts N] [--seed S] [--dir DIR] [--force]

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "logbook/log_file_names.h"
#include "logbook/logbook.h"
#include "logbook/qsl_delta.h"
#include "logbook/qsl_stats_file.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/log_writer.h"
#include "logdata/text_helpers.h"
#include "platform/terminal/fatal.h"
#include "platform/files/file_names.h"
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
    "  --dir DIR      directory to write KESTO.DAT, KESTO.IDX, KESTO.QSL and QSL.IDX into\n"
    "                 (default: the current one)\n"
    "  --force        replace an existing KESTO.DAT (and the other three files)\n";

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
  options.call = logdata::UpperCase(options.call);
  for (char c : options.call) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) {
      Usage("--call: letters, digits and \"/\" only: " + options.call);
    }
  }
  if (options.call.size() > logdata::kUserCallLength) {
    Usage("--call: at most 6 characters: " + options.call);
  }
  return options;
}

// The file `name` (upper case) in `dir`: an existing one whatever the case of
// its name (file names match without regard to case), else `name` itself.
fs::path PathInDir(const fs::path& dir, std::string_view name, bool& exists) {
  const std::string upper(name);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (platform::SameFileName(entry.path().filename().string(), upper)) {
      exists = true;
      return entry.path();
    }
  }
  if (error) platform::FatalFileError("read directory", dir.string(), error.value());
  exists = false;
  return dir / upper;
}

fs::path PathInDir(const fs::path& dir, std::string_view name) {
  bool exists = false;
  return PathInDir(dir, name, exists);
}

void WriteQslStatistics(const fs::path& path, const logbook::QslCounters& counters) {
  const auto bytes = logbook::EncodeQslCounters(counters);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) platform::FatalFileError("write", path.string(), errno);
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramName("demolog");
  const Options options = ParseOptions(argc, argv);

  bool exists = false;
  const fs::path path = PathInDir(options.dir, logdata::kLogFileName, exists);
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

  {
    logdata::LogWriter writer(path.string());
    writer.WriteRaw(control);
    writer.Finish();
  }
  // The index and the QSL files as setup leaves them; then the contacts go
  // in as the add form adds them, through the logbook: the index without end
  // markers until a maintenance run and with the keys of deleted contacts,
  // the statistics counting each contact once with its bits, deleted ones
  // too (deleting touches no statistics until a maintenance run).
  const std::string index_path = PathInDir(options.dir, logbook::kLogIndexFileName).string();
  index::IdxCreate(index_path.c_str(), 1, index::kKestoIdxSlot);
  index::IdxClose(index::kKestoIdxSlot);
  const std::string qsl_index_path = PathInDir(options.dir, logbook::kQslIndexFileName).string();
  index::IdxCreate(qsl_index_path.c_str(), 0, index::kQslIdxSlot);
  index::IdxClose(index::kQslIdxSlot);
  const fs::path qsl_path = PathInDir(options.dir, logbook::kQslStatsFileName);
  WriteQslStatistics(qsl_path, logbook::QslCounters{});

  std::error_code entered;
  fs::current_path(options.dir, entered);
  if (entered) platform::FatalFileError("enter", options.dir.string(), entered.value());
  logbook::Logbook book;
  if (const logbook::OpenResult opened = book.OpenFiles(); !opened.ok())
    platform::FatalExit("demolog: " + opened.message);
  std::int32_t deleted = 0;
  long key_count = 0;
  std::vector<logdata::LogRecord> batch;
  auto add_batch = [&] {
    if (!batch.empty() && book.AddContacts(batch) == 0)
      platform::FatalExit("demolog: " + book.last_error(), logbook::kExitWriteFailed);
    batch.clear();
  };
  demolog::GenerateContacts(
      options.contacts, calls, [&](std::int32_t, const logdata::LogRecord& contact) {
        if (logdata::IsDeleted(contact)) ++deleted;
        const index::LogKeys keys = index::AddFormKeys(contact);
        key_count += 1 + (keys.name ? 1 : 0) + (keys.qth ? 1 : 0);
        batch.push_back(contact);
        if (batch.size() == 4096) add_batch();
      });
  add_batch();
  const std::int32_t records = book.RecordCount();
  book.Close();
  const logbook::QslCounters counters = logbook::ReadQslCounters();
  std::printf("demolog: wrote %s: control record for %s and %d contacts (%d deleted)\n",
              path.c_str(), options.call.empty() ? "no call sign" : options.call.c_str(),
              records - 1, deleted);
  std::printf("demolog: wrote %s: %ld keys\n", index_path.c_str(), key_count);
  std::printf("demolog: wrote %s and %s: %d cards requested, %d awaited\n", qsl_path.c_str(),
              qsl_index_path.c_str(), counters[logbook::kQslRequested],
              counters[logbook::kQslAwaited]);
  return 0;
}
