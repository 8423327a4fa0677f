/*
 * Runs outside commands to get a second opinion on an exported ADI file. EnsurePackage must have
 * succeeded before ParseIndependently is called, since the node script is given the install
 * directory. Both go through Shell, which returns a command's output and marks a failed one by a
 * leading "FAILED". ParseIndependently turns the script's tab-separated lines into a Parsed, whose
 * failure text is empty when the run went well.
 */
#ifndef KESTO_KESTO_ADIF_TESTS_INDEPENDENT_READER_H_
#define KESTO_KESTO_ADIF_TESTS_INDEPENDENT_READER_H_

// ADI files read by a reader written apart from KESTO: the npm package
// adif-parser-ts, installed with npm under the build directory.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kesto::adif::testing {

inline constexpr char kPackage[] = "adif-parser-ts@0.7.7";

// Reads standard output alone, so callers add 2>&1 to see error messages. The number after
// "FAILED" is the wait status from pclose, not the exit code: on Linux an exit with 1 shows as
// 256.
inline std::string Shell(const std::string& command) {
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
inline bool EnsurePackage() {
  const std::string dir = KESTO_ADIF_NPM_DIR;
  if (std::filesystem::exists(dir + "/node_modules/adif-parser-ts/package.json")) return true;
  std::filesystem::create_directories(dir);
  const std::string out =
      Shell("flock '" + dir + ".lock' npm install --prefix '" + dir +
            "' --no-audit --no-fund --no-save --loglevel=error " + kPackage + " 2>&1");
  // Searching backwards from position 0 matches at the very start only. EXPECT is used because
  // ASSERT cannot stand in a function that returns a value.
  EXPECT_EQ(out.rfind("FAILED", 0), std::string::npos) << out;
  return std::filesystem::exists(dir + "/node_modules/adif-parser-ts/package.json");
}

struct Parsed {
  std::map<std::string, std::string> header;
  std::vector<std::map<std::string, std::string>> records;
  std::string failure;
};

// A header line is H, name, value; a record line is R, index, name, value.
inline Parsed ParseIndependently(const std::filesystem::path& file) {
  Parsed p;
  const std::string out =
      Shell("node '" KESTO_ADIF_TEST_DIR "/independent_reader.js' '" KESTO_ADIF_NPM_DIR "' '" +
            file.string() + "' 2>&1");
  if (out.rfind("FAILED", 0) == 0) {
    p.failure = out;
    return p;
  }
  std::size_t at = 0;
  for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    std::vector<std::string> parts;
    std::string line = out.substr(at, end - at);
    for (std::size_t tab; (tab = line.find('\t')) != std::string::npos; line.erase(0, tab + 1))
      parts.push_back(line.substr(0, tab));
    parts.push_back(line);
    if (parts.size() == 3 && parts[0] == "H") {
      p.header[parts[1]] = parts[2];
    } else if (parts.size() == 4 && parts[0] == "R") {
      const std::size_t i = std::stoul(parts[1]);
      // Index 2 makes room for three records, so lines may come in any order.
      if (p.records.size() <= i) p.records.resize(i + 1);
      p.records[i][parts[2]] = parts[3];
    } else if (!line.empty()) {
      // Taken from the output again, because the split has used up the line. Messages node prints
      // land here too.
      p.failure = "unexpected line: " + out.substr(at, end - at);
    }
  }
  return p;
}

}  // namespace kesto::adif::testing

#endif  // KESTO_KESTO_ADIF_TESTS_INDEPENDENT_READER_H_
