/*
 * Turns the argument list into an Options value, or into the Failure to report. ParseCommandLine
 * walks the list twice: the first walk settles the dash options, the second hands out the other
 * words as file names, record length and key fields. InformationRequest reads the same list on its
 * own and has to be asked first, since ParseCommandLine refuses --help and --version as invalid
 * options. EffectiveFields supplies the whole-line key from the record length already parsed.
 */
#include "klaven/options.h"

#include <cctype>
#include <cstdint>

namespace kesto::klaven {
namespace {

// Option letters are ASCII; the C library's case rules follow the locale.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr char kUsage[] = "USAGE: klaven input_file output_file rec_len\n";
// The default of 258 is written out by hand here, so it has to change together with
// kDefaultRecLen.
constexpr char kHelp[] =
    "usage: klaven [-k] [-q] [-v] [-tDIR] INPUT OUTPUT [REC_LEN] [FIELD ...]\n"
    "       klaven - [REC_LEN] [FIELD ...]   < INPUT > OUTPUT\n"
    "       klaven --help | --version\n"
    "\n"
    "Sorts a text file whose records are lines, in memory or through sorted runs\n"
    "and a merge. OUTPUT may be INPUT itself.\n"
    "\n"
    "  -        filter mode: standard input to standard output (also with no\n"
    "           argument at all)\n"
    "  -k       key sort: sorts a small key file, then copies the records in its\n"
    "           order (INPUT and OUTPUT must differ)\n"
    "  -q       quiet: no banner and no counts\n"
    "  -v       progress lines\n"
    "  -tDIR    directory of the work files (default: the output's directory)\n"
    "  REC_LEN  the longest record in characters (default 258)\n"
    "  FIELD    start:length or start-end, columns from 1, optionally followed by\n"
    "           : and the flags a/d (ascending, descending) and m/i (case\n"
    "           matters, case ignored); without fields the whole line is the key\n"
    "\n"
    "Exit status: 0 done, 1 a bad command line, 2 to 20 a failure named on\n"
    "standard error.\n";

#ifndef KESTO_VERSION
#error "KESTO_VERSION comes from project() in the top CMakeLists.txt"
#endif

// Columns and lengths beyond this are refused rather than overflowing.
constexpr size_t kMaxColumn = 1000000000;
// A record length this large can never get its buffer; it is kept saturated.
constexpr size_t kMaxRecLen = size_t{1} << 40;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Reads a decimal number at text[*pos]; false when there is none or it is
// larger than `limit`.
bool ReadNumber(const std::string& text, size_t* pos, size_t limit, size_t* value) {
  size_t p = *pos;
  size_t v = 0;
  if (p >= text.size() || !IsDigit(text[p])) return false;
  while (p < text.size() && IsDigit(text[p])) {
    v = v * 10 + static_cast<size_t>(text[p] - '0');
    // Tested after each digit, so v never passes limit * 10 + 9 and cannot wrap with kMaxColumn.
    // On failure *pos and *value keep their old contents.
    if (v > limit) return false;
    ++p;
  }
  *pos = p;
  *value = v;
  return true;
}

// The usage text is appended directly, so first_line has to bring its own line end.
Failure Usage(const std::string& first_line) { return Failure{kExitUsage, first_line + kUsage}; }

}  // namespace

std::optional<KeyField> ParseKeyField(const std::string& text) {
  size_t pos = 0;
  size_t start = 0;
  if (!ReadNumber(text, &pos, kMaxColumn, &start) || start < 1) return std::nullopt;
  if (pos >= text.size() || (text[pos] != ':' && text[pos] != '-')) return std::nullopt;
  bool range = text[pos] == '-';
  ++pos;
  size_t second = 0;
  if (!ReadNumber(text, &pos, kMaxColumn, &second)) return std::nullopt;
  KeyField field;
  // Columns count from 1 in the text and from 0 in the field: "3:2" gives start 2, length 2.
  field.start = start - 1;
  if (range) {
    if (second < start) return std::nullopt;
    // Both ends belong to the range: "3-4" gives 4 - 3 + 1 = 2 columns.
    field.length = second - start + 1;
  } else {
    if (second < 1) return std::nullopt;
    field.length = second;
  }
  // Colons are skipped wherever they stand, so "3:2:di" and "3:2di" mean the same. Of two opposing
  // flags the later one wins.
  for (; pos < text.size(); ++pos) {
    switch (AsciiLower(text[pos])) {
      case ':':
      case 'c':
        break;
      case 'a':
        field.descending = false;
        break;
      case 'd':
        field.descending = true;
        break;
      case 'i':
        field.fold_case = true;
        break;
      case 'm':
        field.fold_case = false;
        break;
      default:
        return std::nullopt;
    }
  }
  return field;
}

std::optional<std::string> InformationRequest(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help") return kHelp;
    // The literals are joined at compile time, so KESTO_VERSION has to expand to a string literal.
    if (arg == "--version") return "klaven (KESTO) " KESTO_VERSION "\n";
  }
  return std::nullopt;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  // Options count wherever they stand; they decide how the rest is read.
  for (const std::string& arg : args) {
    if (arg.empty() || arg[0] != '-') continue;
    if (arg.size() == 1) {
      // This affects words on either side of the dash: in "80 -" the 80 becomes the record length,
      // not the input name.
      o.filter = true;
      continue;
    }
    switch (AsciiLower(arg[1])) {
      case 'k':
        o.key_sort = true;
        break;
      case 'q':
        o.quiet = true;
        break;
      case 'v':
        o.verbose = true;
        break;
      case 't':
        // The directory is the rest of the same argument and keeps its case; only the option
        // letter is folded.
        o.work_dir = arg.substr(2);
        break;
      default:
        result.failure = Usage("Invalid option: " + arg + "\n");
        return result;
    }
  }
  int names = 0;
  bool rec_len_given = false;
  for (const std::string& arg : args) {
    if (!arg.empty() && arg[0] == '-') continue;
    // Outside filter mode the first two words are names even if they look like numbers: "80 90
    // 100" sorts file 80 into file 90 with record length 100.
    if (!o.filter && names < 2) {
      (names == 0 ? o.input_name : o.output_name) = arg;
      ++names;
      continue;
    }
    if (arg.empty() || !IsDigit(arg[0])) {
      result.failure = Usage("Invalid argument: " + arg + ".\n");
      return result;
    }
    // Only the first plain number is the record length. A second one goes on to ParseKeyField,
    // which refuses it for want of a separator.
    if (!rec_len_given && AllDigits(arg)) {
      size_t value = 0;
      for (char c : arg) {
        value = value * 10 + static_cast<size_t>(c - '0');
        // Stopping at the cap keeps a long row of digits from overflowing value.
        if (value > kMaxRecLen) {
          value = kMaxRecLen;
          break;
        }
      }
      o.rec_len = value;
      rec_len_given = true;
      continue;
    }
    std::optional<KeyField> field = ParseKeyField(arg);
    if (!field) {
      result.failure = Usage("Invalid argument: " + arg + ".\n");
      return result;
    }
    OrOutOfMemory(kExitNoMemory, "Insufficient memory for Key entry.\n",
                  [&] { o.fields.push_back(*field); });
  }
  // Without names the list held only options or nothing, unless filter mode was already on.
  if (names == 0) o.filter = true;
  if (names == 1) {
    // An input without an output: nothing says where the result would go.
    result.failure = Failure{kExitUsage, kUsage};
  }
  return result;
}

std::vector<KeyField> EffectiveFields(const Options& options) {
  if (!options.fields.empty()) return options.fields;
  KeyField whole;
  whole.start = 0;
  whole.length = options.rec_len;
  return {whole};
}

}  // namespace kesto::klaven
