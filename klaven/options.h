#ifndef KESTO_KLAVEN_OPTIONS_H_
#define KESTO_KLAVEN_OPTIONS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "klaven/failure.h"
#include "klaven/key_fields.h"

namespace kesto::klaven {

inline constexpr size_t kDefaultRecLen = 258;

// The command line of the sort utility.
struct Options {
  bool filter = false;                  // "-": standard input to standard output
  bool key_sort = false;                // -k
  bool quiet = false;                   // -q
  bool verbose = false;                 // -v
  std::optional<std::string> work_dir;  // -tDIR
  std::string input_name;
  std::string output_name;
  size_t rec_len = kDefaultRecLen;
  std::vector<KeyField> fields;  // as given; empty means the whole line
};

// Parses argv[1..]. On a bad command line returns the failure to report
// (exit 1 with the usage line).
struct ParseResult {
  Options options;
  std::optional<Failure> failure;
};
ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The text for "--help" or "--version" (whichever comes first among the
// arguments), printed on standard output instead of sorting, with exit 0;
// nothing when neither is given. Any other "--" argument is an invalid
// option as usual. (klaven's own small copy of what every other program gets
// from the platform: klaven links nothing of the others.)
std::optional<std::string> InformationRequest(const std::vector<std::string>& args);

// Parses one key field ("3:2", "3-4", "3:2:di"); nothing if malformed.
std::optional<KeyField> ParseKeyField(const std::string& text);

// The field list the sort uses: the given one, or the whole line.
std::vector<KeyField> EffectiveFields(const Options& options);

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_OPTIONS_H_
