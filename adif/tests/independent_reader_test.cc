// The export read by a reader written apart from KESTO: the npm package
// adif-parser-ts, installed here with npm (kept under the build directory).

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "adif/adi_reader.h"
#include "adif/tests/adif_fixture.h"
#include "platform/cp437_letters.h"

namespace kesto::adif::testing {
namespace {

// The version is fixed so that a new release of the package cannot change what the test compares
// against.
constexpr char kPackage[] = "adif-parser-ts@0.7.7";

// Runs a command and returns its standard output. A status other than 0 puts "FAILED", the status
// and a colon in front, and callers look for that prefix. The status is the raw one from pclose,
// so on Linux an exit code of 1 shows as 256.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (status != 0) out = "FAILED " + std::to_string(status) + ": " + out;
  return out;
}

// Installs the package once per build directory; several test processes may
// ask at the same moment, so the install holds a lock.
bool EnsurePackage() {
  const std::string dir = KESTO_ADIF_NPM_DIR;
  // The package's own package.json serves as the mark of a finished install, so later runs need
  // neither npm nor the network.
  if (std::filesystem::exists(dir + "/node_modules/adif-parser-ts/package.json")) return true;
  std::filesystem::create_directories(dir);
  // The lock file lies beside the directory, not in it. A process that had to wait runs npm
  // install as well, over the tree the first one left.
  const std::string out =
      Shell("flock '" + dir + ".lock' npm install --prefix '" + dir +
          "' --no-audit --no-fund --no-save --loglevel=error " + kPackage + " 2>&1");
  EXPECT_EQ(out.rfind("FAILED", 0), std::string::npos) << out;
  return std::filesystem::exists(dir + "/node_modules/adif-parser-ts/package.json");
}

// What the independent reader found: header values by name, one map of fields per record, and in
// failure the reason when its output could not be used, else an empty string.
struct Parsed {
  std::map<std::string, std::string> header;
  std::vector<std::map<std::string, std::string>> records;
  std::string failure;
};

// Runs the script under node and reads its output line by line. A header field is H, name, value
// and a record field is R, record index, name, value, with tabs between them.
Parsed ParseIndependently(const std::filesystem::path& file) {
  Parsed p;
  // The two directory macros are string literals joined to their neighbours at compile time. Error
  // output is merged in, so a message from node ends up in the failure text.
  const std::string out = Shell("node '" KESTO_ADIF_TEST_DIR "/independent_reader.js' '" KESTO_ADIF_NPM_DIR
                              "' '" + file.string() + "' 2>&1");
  if (out.rfind("FAILED", 0) == 0) {
    p.failure = out;
    return p;
  }
  std::size_t at = 0;
  for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    std::vector<std::string> parts;
    std::string line = out.substr(at, end - at);
    // Splitting eats the line from the front, which is why the message below takes the text from
    // the output again.
    for (std::size_t tab; (tab = line.find('\t')) != std::string::npos; line.erase(0, tab + 1))
      parts.push_back(line.substr(0, tab));
    parts.push_back(line);
    if (parts.size() == 3 && parts[0] == "H") {
      p.header[parts[1]] = parts[2];
    } else if (parts.size() == 4 && parts[0] == "R") {
      const std::size_t i = std::stoul(parts[1]);
      // The index counts from 0. Index 2 makes the list three long, and a record skipped on the
      // way stays an empty map, so it shows up in the comparison.
      if (p.records.size() <= i) p.records.resize(i + 1);
      p.records[i][parts[2]] = parts[3];
    } else if (!line.empty()) {
      p.failure = "unexpected line: " + out.substr(at, end - at);
    }
  }
  return p;
}

// What KESTO's own reader finds, in the independent reader's terms (field
// names in lower case).
std::vector<std::map<std::string, std::string>> ParseOurselves(const std::string& adi) {
  std::vector<std::map<std::string, std::string>> out;
  AdiReader reader(adi);
  AdiRecord record;
  while (reader.Next(record)) {
    std::map<std::string, std::string>& r = out.emplace_back();
    for (const AdiField& f : record.fields) {
      std::string name(f.name);
      // The cast to an unsigned byte matters for characters above 127, which may be negative as
      // char.
      for (char& c : name)
        c = static_cast<char>(platform::Cp437ToLower(static_cast<std::uint8_t>(c)));
      // A field name that occurs twice keeps its last value, as in ParseIndependently.
      r[name] = std::string(f.value);
    }
  }
  return out;
}

TEST_F(AdifTest, AnIndependentReaderFindsTheHeaderAndEveryField) {
  ASSERT_TRUE(EnsurePackage());
  // The values are picked to strain a reader: a CP437 letter in the name, a negative report, and a
  // comment with angle brackets that must be read by its length, not taken for a tag.
  MakeLog(log_,
          {Contact({.call = "K1ABC",
                    .date = "122495",
                    .time = "1830",
                    .freq = "14074.00",
                    .mode = 40,
                    .name = "J\x81rgen",
                    .qth = "Reno, Nv",
                    .cmnt = "a <tag> in a comment",
                    .sent = -12,
                    .rcvd = 599,
                    .qsl = logdata::kQslSent | logdata::kQslYouWant})},
          "W1AW");
  std::filesystem::path file = temp_.path() / "small.adi";
  WriteFile(file, Export(log_));
  Parsed p = ParseIndependently(file);
  ASSERT_EQ(p.failure, "");
  EXPECT_EQ(p.header["adif_ver"], "3.1.4");
  EXPECT_EQ(p.header["programid"], "KESTO");
  EXPECT_EQ(p.header["programversion"], KESTO_VERSION_TEXT);
  // The value depends on the moment of the export, so only its length is checked: eight digits of
  // date, a space and six of time.
  EXPECT_EQ(p.header["created_timestamp"].size(), 15u);
  EXPECT_EQ(p.header["text"], "KESTO log of W1AW, exported by kesto-adif");
  ASSERT_EQ(p.records.size(), 1u);
  // Whole maps are compared, so an extra field fails as surely as a missing one. The name comes
  // twice, as plain ASCII and, in app_kesto_name, escaped so that byte 81 is not lost. The band
  // follows from the frequency.
  EXPECT_EQ(p.records[0], (std::map<std::string, std::string>{
                              {"call", "K1ABC"},
                              {"qso_date", "19951224"},
                              {"time_on", "1830"},
                              {"freq", "14.07400"},
                              {"band", "20m"},
                              {"mode", "FT8"},
                              {"rst_sent", "-12"},
                              {"rst_rcvd", "599"},
                              {"name", "Jurgen"},
                              {"app_kesto_name", "J%81rgen"},
                              {"qth", "Reno, Nv"},
                              {"comment", "a <tag> in a comment"},
                              {"qsl_sent", "Y"},
                              {"qsl_rcvd", "R"},
                              {"station_callsign", "W1AW"},
                              {"operator", "W1AW"},
                          }));

  // Every kind of contact: the independent reader finds every record with
  // the fields and values KESTO's reader finds.
  MakeLog(temp_.path() / "every", EveryKindOfContact());
  const std::string every = Export(temp_.path() / "every");
  file = temp_.path() / "every.adi";
  WriteFile(file, every);
  p = ParseIndependently(file);
  ASSERT_EQ(p.failure, "");
  const auto ours = ParseOurselves(every);
  // One of these contacts is expected to be left out of the export, hence the count less one.
  ASSERT_EQ(p.records.size(), EveryKindOfContact().size() - 1);
  EXPECT_EQ(p.records, ours);
}

}  // namespace
}  // namespace kesto::adif::testing
