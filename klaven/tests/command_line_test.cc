/*
 * Calls klaven's command-line parsing directly, without starting the program: a single key field,
 * then whole argument lists, then requests for help or version. Rows of accepted and refused texts
 * sit in tables that one loop walks, each row under a trace so that a failure names it. A refusal
 * comes back as a value, either an empty optional or a set failure, so the tests assert which
 * outcome they got before they read the rest of the result.
 */
#include <gtest/gtest.h>

#include "klaven/options.h"

namespace kesto::klaven {
namespace {

// The last four values of a row with `valid` false are not compared.
struct FieldCase {
  const char* text;
  bool valid;
  size_t start;  // 0-based
  size_t length;
  bool descending;
  bool fold_case;
};

TEST(ParseKeyFieldTest, FormsAndFlags) {
  // Columns count from 1 in the text and from 0 in the result. 3:2 gives start 3 - 1 = 2 and
  // length 2; 3-4 names the first and last column, so its length is 4 - 3 + 1 = 2.
  const FieldCase cases[] = {
      {"3:2", true, 2, 2, false, false},
      {"3-4", true, 2, 2, false, false},
      {"3:2:d", true, 2, 2, true, false},
      {"3-4:d", true, 2, 2, true, false},
      {"1:10:di", true, 0, 10, true, true},
      {"1:10:da", true, 0, 10, false, false},  // the last order letter wins
      {"1:10:im", true, 0, 10, false, false},  // the last case letter wins
      {"1:10:c", true, 0, 10, false, false},
      {"1:10:D:I", true, 0, 10, true, true},
      {"5-5", true, 4, 1, false, false},
      {"3", false, 0, 0, false, false},
      {"3:", false, 0, 0, false, false},
      {"3:x", false, 0, 0, false, false},
      {"3:2x", false, 0, 0, false, false},
      {"3:2:dz", false, 0, 0, false, false},
      {"0:2", false, 0, 0, false, false},
      {"3:0", false, 0, 0, false, false},
      {"5-3", false, 0, 0, false, false},
      {"3;2", false, 0, 0, false, false},
      {"99999999999999999999:1", false, 0, 0, false, false},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<KeyField> f = ParseKeyField(c.text);
    // An assertion, since the lines below dereference `f`; a mismatch ends the test and leaves the
    // later rows untried.
    ASSERT_EQ(f.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(f->start, c.start);
    EXPECT_EQ(f->length, c.length);
    EXPECT_EQ(f->descending, c.descending);
    EXPECT_EQ(f->fold_case, c.fold_case);
  }
}

TEST(ParseCommandLineTest, OptionsNamesLengthAndFields) {
  ParseResult r = ParseCommandLine({"-Q", "-v", "-t/work", "-k", "in", "out", "80", "3:2:d"});
  // The message is streamed only when the assertion fails, so `failure` is dereferenced only when
  // set.
  ASSERT_FALSE(r.failure) << r.failure->message;
  const Options& o = r.options;
  EXPECT_TRUE(o.quiet);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.key_sort);
  EXPECT_FALSE(o.filter);
  EXPECT_EQ(o.work_dir.value_or("?"), "/work");
  EXPECT_EQ(o.input_name, "in");
  EXPECT_EQ(o.output_name, "out");
  EXPECT_EQ(o.rec_len, 80u);
  // "10" is made of digits but the length is taken: it is a field, and a
  // malformed one.
  ASSERT_TRUE(ParseCommandLine({"in", "out", "80", "3:2:d"}).failure == std::nullopt);
  ParseResult bad = ParseCommandLine({"in", "out", "80", "10"});
  ASSERT_TRUE(bad.failure);
  EXPECT_EQ(bad.failure->message,
            "Invalid argument: 10.\nUSAGE: klaven input_file output_file rec_len\n");
}

TEST(ParseCommandLineTest, DefaultsAndFilterMode) {
  ParseResult none = ParseCommandLine({});
  ASSERT_FALSE(none.failure);
  EXPECT_TRUE(none.options.filter);
  EXPECT_EQ(none.options.rec_len, 258u);
  // With no field given, one field covers the whole record, its length equal to `rec_len`.
  ASSERT_EQ(EffectiveFields(none.options).size(), 1u);
  EXPECT_EQ(EffectiveFields(none.options)[0].start, 0u);
  EXPECT_EQ(EffectiveFields(none.options)[0].length, 258u);

  // In filter mode no names are taken: the digits are the record length.
  ParseResult filter = ParseCommandLine({"-", "40", "1:5"});
  ASSERT_FALSE(filter.failure);
  EXPECT_TRUE(filter.options.filter);
  EXPECT_EQ(filter.options.rec_len, 40u);
  EXPECT_EQ(filter.options.fields.size(), 1u);
}

TEST(ParseCommandLineTest, BadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    // What comes before the usage text; empty where the usage alone is expected, as for an input
    // without an output.
    const char* message;
  };
  const std::string usage = "USAGE: klaven input_file output_file rec_len\n";
  const Case cases[] = {
      {{"-x", "in", "out"}, "Invalid option: -x\n"},
      {{"in", "out", "-zap"}, "Invalid option: -zap\n"},
      {{"in", "out", "abc"}, "Invalid argument: abc.\n"},
      {{"in", "out", "1:2", "x"}, "Invalid argument: x.\n"},
      {{"-", "name"}, "Invalid argument: name.\n"},
      {{"in", "out", "3:2y"}, "Invalid argument: 3:2y.\n"},
      {{"in"}, ""},
      {{"--frobnicate", "in", "out"}, "Invalid option: --frobnicate\n"},
      {{"in", "out", "--HELP"}, "Invalid option: --HELP\n"},
  };
  for (const Case& c : cases) {
    // front() needs at least one argument in every row.
    SCOPED_TRACE(c.args.front());
    ParseResult r = ParseCommandLine(c.args);
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->code, 1);
    EXPECT_EQ(r.failure->message, c.message + usage);
  }
}

TEST(InformationRequestTest, HelpAndVersionInsteadOfASort) {
  const std::string version = "klaven (KESTO) " KESTO_VERSION "\n";
  EXPECT_EQ(InformationRequest({"--version"}), version);
  // With both requests present the version text is the answer here, where --version comes first;
  // it is also found after the file names.
  EXPECT_EQ(InformationRequest({"in", "out", "--version", "--help"}), version);
  const std::optional<std::string> help = InformationRequest({"-q", "--help"});
  ASSERT_TRUE(help);
  // Searching backwards from position 0 can match only at the start, so 0 means that the help
  // begins with this text.
  EXPECT_EQ(help->rfind("usage: klaven [-k] [-q] [-v] [-tDIR] INPUT OUTPUT", 0), 0u);
  EXPECT_FALSE(InformationRequest({}));
  EXPECT_FALSE(InformationRequest({"-", "80", "1:6:i"}));
  // Near spellings are no requests.
  EXPECT_FALSE(InformationRequest({"--help-me", "-version"}));
}

}  // namespace
}  // namespace kesto::klaven
