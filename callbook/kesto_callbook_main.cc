// kesto-callbook: makes and updates the offline call book from the FCC's
// licence files, and looks a call up as the forms would.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "callbook/callbook_setting.h"
#include "callbook/chained_callbook.h"
#include "callbook/online_callbook.h"
#include "callbook/uls_import.h"
#include "callbook/uls_source.h"
#include "platform/devices/callbook.h"
#include "platform/terminal/cp437.h"
#include "platform/devices/program_options.h"

namespace {

using kesto::callbook::ImportReport;

constexpr char kUsage[] =
    "usage: kesto-callbook import FILE.zip|DIR [BOOK]   make the book from l_amat.zip\n"
    "       kesto-callbook update FILE.zip|DIR [BOOK]   apply a daily file (l_am_DDD.zip)\n"
    "       kesto-callbook lookup CALL                  what the forms get for CALL\n"
    "       kesto-callbook --help | --version\n"
    "BOOK defaults to the uls:PATH of KESTO_CALLBOOK.\n";

// The uls: book named in KESTO_CALLBOOK, or "".
std::string BookOfSetting() {
  const char* setting = std::getenv("KESTO_CALLBOOK");
  std::string_view rest = setting ? setting : "";
  // Takes the first uls: entry, wherever it stands: from "hamqth, uls:/a,uls:/b" it returns "/a".
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view entry = rest.substr(0, comma);
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    while (entry.starts_with(' ')) entry.remove_prefix(1);
    if (entry.starts_with("uls:")) return std::string(entry.substr(4));
  }
  return "";
}

// Puts a comma where the digits still to come number a multiple of three: for 12345 that is at i =
// 2, where 5 - 2 = 3, giving "12,345". The test i > 0 keeps 123 from becoming ",123".
std::string Thousands(long long n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Runs an import or an update and reports it. Returns 2 when no book path is known, 1 when the
// source or the book failed and 0 otherwise; malformed lines are reported here but do not decide
// the code.
int Import(bool update, const std::string& source_path, std::string book_path) {
  if (book_path.empty()) book_path = BookOfSetting();
  if (book_path.empty()) {
    std::fprintf(stderr,
                 "kesto-callbook: say where the book goes (a BOOK argument, or "
                 "KESTO_CALLBOOK=uls:BOOK)\n");
    return 2;
  }
  std::string error;
  std::unique_ptr<kesto::callbook::UlsSource> source =
      kesto::callbook::UlsSource::Open(source_path, &error);
  ImportReport report;
  bool ok = source && (update ? UpdateUls(*source, book_path, report, &error)
                              : ImportUls(*source, book_path, report, &error));
  for (const std::string& problem : report.problems) {
    std::fprintf(stderr, "kesto-callbook: %s\n", problem.c_str());
  }
  // The report may list fewer problems than it counted: with 120 malformed lines and 20 listed,
  // this adds "... and 100 more". The casts keep the comparison and the subtraction signed.
  if (report.malformed_lines > static_cast<long long>(report.problems.size())) {
    std::fprintf(
        stderr, "kesto-callbook: ... and %s more\n",
        Thousands(report.malformed_lines - static_cast<long long>(report.problems.size())).c_str());
  }
  if (!ok) {
    std::fprintf(stderr, "kesto-callbook: %s; the book is unchanged\n", error.c_str());
    return 1;
  }
  // Yields "1 station" but "0 stations" and "1,234 stations". The strings are temporaries that
  // live until the printf call using them has ended.
  auto count = [](long long n, const char* one, const char* many) {
    return Thousands(n) + " " + (n == 1 ? one : many);
  };
  std::printf("%s: %s %s", book_path.c_str(),
              count(report.stations_written, "station", "stations").c_str(),
              update ? "added or changed" : "written");
  if (update) std::printf(", %s removed", Thousands(report.stations_removed).c_str());
  std::printf(", %s skipped\n",
              count(report.malformed_lines, "malformed line", "malformed lines").c_str());
  return 0;
}

// Asks the books ChooseCallBook picks from the setting, without installing them. Returns 2 with no
// usable book, 1 when the call was not found and 0 after printing the entry.
int Lookup(std::string_view call) {
  kesto::callbook::CallBookChoice choice = kesto::callbook::ChooseCallBook(
      std::getenv("KESTO_CALLBOOK") ? std::getenv("KESTO_CALLBOOK") : "");
  for (const std::string& problem : choice.problems) {
    std::fprintf(stderr, "kesto-callbook: %s\n", problem.c_str());
  }
  if (!choice.book) {
    std::fprintf(stderr, "kesto-callbook: no call book (set KESTO_CALLBOOK)\n");
    return 2;
  }
  kesto::platform::CallBook::Reply reply{};
  if (!choice.book->Lookup(call, reply)) {
    std::printf("%.*s: not found\n", static_cast<int>(call.size()), call.data());
    // Tells a service that failed from one that simply lacks the station: the problem text is kept
    // by online books, and it stays empty after a plain "not found".
    auto note = [](kesto::platform::CallBook& book) {
      if (auto* online = dynamic_cast<kesto::callbook::OnlineCallBook*>(&book)) {
        if (!online->last_problem().empty()) {
          std::fprintf(stderr, "kesto-callbook: %.*s: %s\n",
                       static_cast<int>(online->name().size()), online->name().data(),
                       online->last_problem().c_str());
        }
      }
    };
    // ChooseCallBook hands back a chain only for two books or more, so a single book is examined
    // directly.
    if (auto* chain = dynamic_cast<kesto::callbook::ChainedCallBook*>(choice.book.get())) {
      for (const auto& book : chain->books()) note(*book);
    } else {
      note(*choice.book);
    }
    return 1;
  }
  // The decoded fields are still in code page 437; show turns them into UTF-8 for printing.
  const kesto::platform::CallBookEntry entry = kesto::platform::DecodeReply(reply);
  auto show = [](const char* caption, const std::string& text) {
    std::printf("%s%s\n", caption, kesto::platform::Cp437ToUtf8(text).c_str());
  };
  show("Surname:    ", entry.surname);
  show("Given name: ", entry.given_name);
  show("Street:     ", entry.street);
  show("City:       ", entry.city);
  show("State:      ", entry.state);
  show("ZIP:        ", entry.zip);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code =
          kesto::platform::HandleStandardOptions(argc, argv, {"kesto-callbook", kUsage})) {
    return *code;
  }
  std::string command = argc > 1 ? argv[1] : "";
  // argc counts the program name, so 3 means no BOOK was given; the empty path then makes Import
  // fall back to KESTO_CALLBOOK.
  if ((command == "import" || command == "update") && (argc == 3 || argc == 4)) {
    return Import(command == "update", argv[2], argc == 4 ? argv[3] : "");
  }
  if (command == "lookup" && argc == 3) return Lookup(argv[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
