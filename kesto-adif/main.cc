// kesto-adif: the log to and from ADIF (ADI files), for LoTW, Club Log, QRZ
// and the other loggers.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adif/contact_time.h"
#include "kesto-adif/log_confirm.h"
#include "kesto-adif/log_export.h"
#include "kesto-adif/log_import.h"
#include "kesto-adif/upload_status.h"
#include "logbook/logbook.h"
#include "platform/devices/program_options.h"
#include "platform/terminal/fatal.h"

namespace {

namespace adif = kesto::adif;

// A main() that returns 0 tells the calling script that the log or the output file is complete. A
// refused input, an unreadable file or a directory that cannot be entered gives 1, and a command
// line that could not be understood gives 2.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// 4, kesto::logbook::kExitWriteFailed: a contact could not be written (undone).

constexpr char kUsage[] =
    "usage: kesto-adif export [-o FILE] [--since DATE[THH:MM]] [--not-uploaded SERVICE]\n"
    "                         [LOG-DIRECTORY]\n"
    "       kesto-adif import [--dry-run] [--strict] FILE [LOG-DIRECTORY]\n"
    "       kesto-adif confirm [--dry-run] FILE [LOG-DIRECTORY]\n"
    "       kesto-adif mark-uploaded SERVICE FILE [LOG-DIRECTORY]\n"
    "       kesto-adif --help | --version\n"
    "\n"
    "export  writes every live contact of the log as ADIF 3.1.4 (ADI) to standard\n"
    "        output, or to FILE (written beside it and renamed over it when done).\n"
    "        Deleted contacts are left out. What ADIF cannot hold exactly is also\n"
    "        written in APP_KESTO_ fields, so that an import gives it back.\n"
    "        --since DATE[THH:MM]  only contacts from then on (UTC)\n"
    "        --not-uploaded SERVICE  only contacts not marked as sent to SERVICE\n"
    "                   (lotw, eqsl, clublog)\n"
    "import  appends the contacts of the ADI file FILE to the log as the add form\n"
    "        would, with their index keys and QSL statistics. The whole file is\n"
    "        checked first: a fault anywhere stops the import with the log unchanged.\n"
    "        Contacts equal to one in the log (call, date, time, band) are skipped.\n"
    "        Fields the log's record has no place for are kept in KESTO.ADX.\n"
    "        --dry-run  checks and prints the summary, writes nothing\n"
    "        --strict   refuses a file with a date the log cannot hold (otherwise\n"
    "                   such records are skipped and listed)\n"
    "mark-uploaded  after FILE went up to SERVICE: marks its contacts as sent\n"
    "confirm puts the confirmations of a LoTW report (lotwreport.adi), an eQSL\n"
    "        inbox or a Club Log download on the log: a contact of the same call,\n"
    "        band and mode class within 30 minutes gets \"Rcvd QSL\" and the\n"
    "        service's status and dates. Not found and ambiguous ones are listed.\n"
    "        --dry-run  prints the summary, writes nothing\n"
    "\n"
    "LOG-DIRECTORY is the directory of KESTO.DAT; default the current directory.\n"
    "A summary goes to standard error. Exit status: 0 done, 1 refused or failed,\n"
    "2 bad command line.\n";

// Shared by main(), which looks for the standard options with it, and by Usage(), which refuses a
// bad command line with it.
const kesto::platform::ProgramUsage kProgram{
    "kesto-adif", kUsage, {"--dry-run", "--strict", "--since", "--not-uploaded"}};

// With a null problem the full usage text goes to standard error and the status is 2; with a
// message, the refusal and its status come from RefuseCommandLine. Callers return the result
// directly, so the message may point into a temporary string: it lives until the call is over.
int Usage(const char* problem) {
  if (problem) return kesto::platform::RefuseCommandLine(kProgram, problem);
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

// Paths given on the command line are taken from where the program started,
// before it moves into the log directory.
std::string Absolute(const std::string& path) {
  // The path need not exist, which matters for an export file still to be written. Started in
  // /home/op, "out.adi" becomes "/home/op/out.adi". If the current directory cannot be determined,
  // the path is handed back as it was given instead of throwing.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

// An empty name means the log is in the current directory, so nothing is changed. Otherwise the
// whole process moves, and from then on a relative path means a place inside the log directory.
// Paths from the command line must therefore have gone through Absolute() before this call.
bool EnterLogDirectory(const std::string& dir) {
  if (dir.empty() || ::chdir(dir.c_str()) == 0) return true;
  std::fprintf(stderr, "kesto-adif: cannot enter the log directory %s: %s\n", dir.c_str(),
               std::strerror(errno));
  return false;
}

// The arguments are all checked before the directory is entered, so a bad option is refused
// without the log being touched.
int Export(const std::vector<std::string>& args) {
  std::string output, dir;
  adif::ExportSelection selection;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      // The increment steps onto the option's value, and the loop's own increment then steps past
      // it. The value is taken whatever it looks like, even with a leading dash. When the option
      // is the last argument, the index reaches args.size() and the command is refused before
      // anything is read there.
      if (++i >= args.size()) return Usage("-o needs a file name");
      // Made absolute here, while the starting directory is still the current one; after
      // EnterLogDirectory a relative name would put the file in the log directory.
      output = Absolute(args[i]);
    } else if (args[i] == "--since") {
      if (++i >= args.size()) return Usage("--since needs a date");
      selection.since_minutes = adif::MinutesOfCommandLine(args[i]);
      if (!selection.since_minutes)
        return Usage(("--since takes YYYYMMDD or YYYY-MM-DD[THH:MM], not " + args[i]).c_str());
    } else if (args[i] == "--not-uploaded") {
      if (++i >= args.size()) return Usage("--not-uploaded needs a service");
      selection.not_uploaded = adif::UploadServiceNamed(args[i]);
      if (!selection.not_uploaded)
        return Usage(("unknown service " + args[i] + " (lotw, eqsl, clublog)").c_str());
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage(("unknown option " + args[i]).c_str());
    } else if (dir.empty()) {
      dir = args[i];
    } else {
      return Usage("export takes one log directory");
    }
  }
  if (!EnterLogDirectory(dir)) return kExitFailed;
  std::string error;
  // Without -o the records go straight to the standard output descriptor. That is why the counts
  // below are printed on standard error: on standard output they would end up in the middle of the
  // ADI text of a redirected export.
  const adif::ExportCounts counts = output.empty()
                                        ? adif::ExportLog(STDOUT_FILENO, error, selection)
                                        : adif::ExportLogToFile(output, error, selection);
  // The error string, not the counts, decides whether the export succeeded, so no summary is
  // printed for one that failed.
  if (!error.empty()) {
    std::fprintf(stderr, "kesto-adif: %s\n", error.c_str());
    return kExitFailed;
  }
  std::fprintf(stderr, "kesto-adif: exported %ld contacts (%ld deleted contacts left out)\n",
               counts.contacts, counts.deleted);
  if (counts.not_selected > 0)
    std::fprintf(stderr, "  not selected: %ld contacts\n", counts.not_selected);
  // Inexact contacts were exported all the same, so this part of the summary does not change the
  // exit status.
  if (counts.inexact > 0) {
    std::fprintf(stderr,
                 "  not exported exactly: %ld contacts (their stored values are in APP_KESTO_ "
                 "fields)\n",
                 counts.inexact);
    // Pairs a wording with its count, so that a new kind of inexact value needs one more row here.
    // Kinds with a count of zero are not printed.
    const struct {
      const char* what;
      long count;
    } kinds[] = {{"date that is not a date", counts.date_not_a_date},
                 {"time that is not a time", counts.time_not_a_time},
                 {"frequency that is not a number", counts.freq_not_a_number},
                 {"mode that ADIF has no name for", counts.mode_without_adif}};
    for (const auto& k : kinds)
      if (k.count > 0) std::fprintf(stderr, "    %s: %ld\n", k.what, k.count);
  }
  return kExitOk;
}

// The whole input file, mapped; empty for an empty file.
class InputFile {
 public:
  // To be called once per object, and text() may be used only after it returned true. On failure
  // the reason has already been printed, so callers just return their exit status.
  bool Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(path);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      ::close(fd);
      return Fail(path);
    }
    size_ = static_cast<std::size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file is left unmapped and still counts as opened;
    // text() then gives an empty view.
    if (size_ > 0) {
      // MAP_POPULATE reads the pages in ahead, rather than one page fault at a time while the text
      // is parsed. The mapping stays valid after the descriptor is closed, so the descriptor is
      // not kept.
      void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (map == MAP_FAILED) {
        ::close(fd);
        return Fail(path);
      }
      data_ = static_cast<const char*>(map);
    }
    ::close(fd);
    return true;
  }
  ~InputFile() {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
  }
  // The view points into the mapping and is good only as long as this object lives. The commands
  // keep their InputFile as a local until the summary has been printed.
  std::string_view text() const { return {data_ ? data_ : "", size_}; }

 private:
  // Returns false so that Open() can report and give up in one statement.
  bool Fail(const std::string& path) {
    std::fprintf(stderr, "kesto-adif: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

// The FILE [LOG-DIRECTORY] of import and confirm, with the options `take`
// accepts (true: taken). Nothing when they are sound, else the exit status
// of the usage message given.
std::optional<int> FileArguments(const std::vector<std::string>& args, const std::string& command,
                                 const std::function<bool(const std::string&)>& take,
                                 std::string& file, std::string& dir) {
  // Names fill the file first and the directory second, with options allowed anywhere between. For
  // "--dry-run a.adi logs", take accepts the first, file becomes "a.adi" and dir "logs"; a further
  // name would be refused.
  for (const std::string& a : args) {
    // Asked before the test for a leading dash, which would otherwise refuse the command's own
    // options as unknown.
    if (take(a)) continue;
    // A lone "-" is not an option here but counts as a name like the others.
    if (!a.empty() && a[0] == '-' && a != "-") return Usage(("unknown option " + a).c_str());
    if (file.empty()) {
      file = a;
    } else if (dir.empty()) {
      dir = a;
    } else {
      return Usage((command + " takes one file and one log directory").c_str());
    }
  }
  if (file.empty()) return Usage((command + " needs the file to read").c_str());
  return std::nullopt;
}

int Import(const std::vector<std::string>& args) {
  adif::ImportOptions options;
  std::string file, dir;
  const auto option = [&](const std::string& a) {
    // The assignment is also the result: it sets the flag and returns true, which tells
    // FileArguments that the argument is used up.
    if (a == "--dry-run") return options.dry_run = true;
    if (a == "--strict") return options.strict = true;
    return false;
  };
  if (std::optional<int> bad = FileArguments(args, "import", option, file, dir)) return *bad;
  // The name as typed, since it is meant for messages; the file itself is opened by its absolute
  // path.
  options.file_name = file;
  InputFile input;
  // The input is opened before the directory changes, because Absolute() resolves against the
  // current directory at the time of the call. It also means that an unreadable file is reported
  // before the log directory is entered.
  if (!input.Open(Absolute(file))) return kExitFailed;
  if (!EnterLogDirectory(dir)) return kExitFailed;
  const adif::ImportSummary summary = adif::ImportLog(input.text(), options);
  std::fputs(adif::SummaryText(summary, options).c_str(), stderr);
  // Tested before the fault, since a failed write is a fault too and would otherwise give the
  // general status 1. A script can so tell a full disk from a refused file.
  if (summary.write_failed) return kesto::logbook::kExitWriteFailed;
  return summary.fault.empty() ? kExitOk : kExitFailed;
}

int Confirm(const std::vector<std::string>& args) {
  adif::ConfirmOptions options;
  std::string file, dir;
  const auto option = [&](const std::string& a) {
    // The flag is set only when the name matches, because && skips the assignment otherwise.
    return a == "--dry-run" && (options.dry_run = true);
  };
  if (std::optional<int> bad = FileArguments(args, "confirm", option, file, dir)) return *bad;
  options.file_name = file;
  InputFile input;
  if (!input.Open(Absolute(file))) return kExitFailed;
  if (!EnterLogDirectory(dir)) return kExitFailed;
  const adif::ConfirmSummary summary = adif::ConfirmLog(input.text(), options);
  std::fputs(adif::ConfirmSummaryText(summary, options).c_str(), stderr);
  return summary.fault.empty() ? kExitOk : kExitFailed;
}

int MarkUploaded(const std::vector<std::string>& args) {
  // This command has no options: the words are taken by position, so one with a leading dash in
  // first place is looked up as a service and refused as unknown.
  if (args.size() < 2 || args.size() > 3) return Usage("mark-uploaded takes a service and a file");
  const std::optional<adif::UploadService> service = adif::UploadServiceNamed(args[0]);
  if (!service) return Usage(("unknown service " + args[0] + " (lotw, eqsl, clublog)").c_str());
  InputFile input;
  if (!input.Open(Absolute(args[1]))) return kExitFailed;
  if (!EnterLogDirectory(args.size() == 3 ? args[2] : "")) return kExitFailed;
  // The first eight characters of the timestamp are the day handed on as the marking date. It is
  // taken once, so all contacts of one run are marked with the same day.
  const std::string today = adif::CreatedTimestamp().substr(0, 8);
  const adif::MarkSummary summary = adif::MarkUploaded(input.text(), *service, today);
  std::fputs(adif::MarkSummaryText(summary, args[1], *service).c_str(), stderr);
  return summary.fault.empty() ? kExitOk : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  kesto::platform::SetProgramName("kesto-adif");
  if (const auto code = kesto::platform::HandleStandardOptions(argc, argv, kProgram)) return *code;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage(nullptr);
  // A copy, not a reference: the erase below moves the remaining arguments down, and the commands
  // are to see only what follows their name.
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    // Help that was asked for goes to standard output with status 0, so it can be piped into a
    // pager; the same text after a missing command goes to standard error with status 2.
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (command == "export") return Export(args);
  if (command == "import") return Import(args);
  if (command == "confirm") return Confirm(args);
  if (command == "mark-uploaded") return MarkUploaded(args);
  return Usage(("unknown command " + command).c_str());
}
