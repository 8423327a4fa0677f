// dxcclookup: the DXCC country of calls, as the logbook finds it.
//
//   dxcclookup [-f DXCC.DAT] < calls
//
// Each input line is "CALL [YYMMDD]" (the contact date; today's UTC date when
// left out). Output, one line per call, tab separated:
//   CALL <TAB> country <TAB> prefix     placed; for a shared prefix every
//                                       candidate country, " | " between
//   CALL <TAB> <TAB> reason             not placed ("Unknown prefix",
//                                       "Date check failure")
// Without -f the list is DXCC.DAT of the current directory, else the one
// installed with the programs.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "kesto/awards/dxcc_file.h"
#include "kesto/awards/dxcc_search.h"
#include "logdata/text_helpers.h"
#include "platform/files/file_names.h"
#include "platform/devices/program_options.h"
#include "platform/files/reference_files.h"

namespace {

using kesto::awards::DxccFile;
using kesto::awards::DxccMatch;
using kesto::awards::DxccSearch;

constexpr char kUsage[] =
    "usage: dxcclookup [-f DXCC.DAT] < CALLS\n"
    "       dxcclookup --help | --version\n"
    "\n"
    "Reads lines \"CALL [YYMMDD]\" (the contact date; today in UTC when left out)\n"
    "and prints the DXCC country of each call as the logbook finds it:\n"
    "CALL, country and prefix, tab separated; every candidate country, \" | \"\n"
    "between, for a shared prefix; for a call not placed an empty country and\n"
    "the reason. The list is -f DXCC.DAT, else DXCC.DAT of the current\n"
    "directory, else the one installed with the programs.\n"
    "Exit status: 0 done, 1 a malformed line or an unreadable list, 2 a bad\n"
    "command line.\n";

// Only existence is tested: a DXCC.DAT in the current directory that fails to load ends the
// program and does not lead to the installed list.
std::string DefaultList() {
  if (kesto::platform::FileExists("DXCC.DAT")) return "DXCC.DAT";
  return kesto::platform::ReferenceDirectory() + "/DXCC.DAT";
}

std::string TodayUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2 and prints as
  // "2403". The remainders keep each part to two digits, and adding 100 keeps a year before 1900
  // from turning negative.
  std::snprintf(text, sizeof text, "%02d%02d%02d", (utc.tm_year % 100 + 100) % 100,
                (utc.tm_mon + 1) % 100, utc.tm_mday % 100);
  return text;
}

// Returns a view into the same characters, valid only as long as they are. A carriage return is
// removed at the end only, for input with CRLF line ends.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Turns input lines into output rows, gathered in out_ and written in large blocks. It keeps a
// reference to the country list, which must outlive it.
class Lookup {
 public:
  Lookup(const DxccFile& file, std::string today)
      : file_(file), search_(file), today_(std::move(today)) {
    // The extra 4096 bytes leave room for the row that crosses the flush limit, so the buffer
    // seldom has to grow.
    out_.reserve(kFlushAt + 4096);
  }
  ~Lookup() { Flush(); }

  // One input line; false for a malformed date.
  bool Line(std::string_view line) {
    line = Trim(line);
    if (line.empty()) return true;
    const size_t blank = line.find_first_of(" \t");
    std::string_view date = today_;
    if (blank != std::string_view::npos) {
      // All that follows the first blank is taken as the date, so a third word on the line makes
      // it malformed. It is cut out before line is shortened to the call.
      date = Trim(line.substr(blank));
      line = line.substr(0, blank);
      // Checks the form only, six digits; "999999" passes and goes on to the search.
      if (date.size() != 6 || date.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
      }
    }
    call_ = kesto::logdata::UpperCase(line);
    const DxccMatch match = search_.Find(call_, date);
    out_ += call_;
    out_ += '\t';
    // Country 0 means not placed. The second tab leaves the country column empty and puts the
    // reason in the third.
    if (match.country == 0) {
      out_ += '\t';
      out_ += Trim(match.reason);
    } else {
      const auto shared = search_.SharedCountries(match.candidate);
      // An empty list means the prefix belongs to one country, the one in the match.
      if (shared.empty()) {
        out_ += file_.TrimmedName(match.country);
      } else {
        for (size_t i = 0; i < shared.size(); ++i) {
          if (i > 0) out_ += " | ";
          out_ += file_.TrimmedName(shared[i]);
        }
      }
      out_ += '\t';
      out_ += Trim(std::string_view(match.candidate.data(), match.candidate.size()));
    }
    out_ += '\n';
    if (out_.size() >= kFlushAt) Flush();
    return true;
  }

  // The text is dropped even when the write fails, so a later call, such as the destructor's,
  // cannot write it again. With nothing gathered it succeeds.
  bool Flush() {
    const bool ok = std::fwrite(out_.data(), 1, out_.size(), stdout) == out_.size();
    out_.clear();
    return ok;
  }

 private:
  static constexpr size_t kFlushAt = 1 << 20;
  const DxccFile& file_;
  DxccSearch search_;
  std::string today_;
  std::string call_;
  std::string out_;
};

}  // namespace

int main(int argc, char** argv) {
  const kesto::platform::ProgramUsage program{"dxcclookup", kUsage};
  if (const auto code = kesto::platform::HandleStandardOptions(argc, argv, program)) return *code;
  std::string list;
  if (argc == 3 && std::strcmp(argv[1], "-f") == 0) {
    list = argv[2];
  } else if (argc == 1) {
    list = DefaultList();
  } else {
    std::fputs(kUsage, stderr);
    return kesto::platform::kExitBadCommandLine;
  }
  std::string error;
  const auto file = DxccFile::Load(list, &error);
  if (!file) {
    std::fprintf(stderr, "dxcclookup: %s\n", error.c_str());
    return 1;
  }

  int status = 0;
  // The date is fetched once, so all undated calls use the same day even if the run passes
  // midnight.
  Lookup lookup(*file, TodayUtc());
  std::string pending;  // a line split across two reads
  // Static, to keep a megabyte off the stack.
  static char buffer[1 << 20];
  long line_number = 0;
  auto handle = [&](std::string_view line) {
    // Blank lines count too, so the number in a message matches the line in the input. A malformed
    // line gives no row and sets the exit status, but the run goes on.
    ++line_number;
    if (!lookup.Line(line)) {
      std::fprintf(stderr, "dxcclookup: line %ld: the date must be YYMMDD\n", line_number);
      status = 1;
    }
  };
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
    if (got == 0) break;
    std::string_view chunk(buffer, got);
    size_t newline;
    // If one read ends in "W1A" and the next starts with "W\nK1JT\n", pending holds "W1A", grows
    // to "W1AW" and is handled, then "K1JT" is taken straight from the buffer.
    while ((newline = chunk.find('\n')) != std::string_view::npos) {
      if (pending.empty()) {
        handle(chunk.substr(0, newline));
      } else {
        pending.append(chunk.substr(0, newline));
        handle(pending);
        pending.clear();
      }
      chunk.remove_prefix(newline + 1);
    }
    pending.append(chunk);
  }
  // fread returns 0 both at the end of the input and on an error; ferror tells them apart.
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "dxcclookup: cannot read the input\n");
    status = 1;
  }
  // The last line may lack a newline and is then still waiting here.
  if (!pending.empty()) handle(pending);
  // fwrite may only fill the stdio buffer, so fflush is needed to learn of a failure such as a
  // full disk before the program ends.
  if (!lookup.Flush() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "dxcclookup: cannot write the output\n");
    return 1;
  }
  return status;
}
