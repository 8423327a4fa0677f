/*
 * Gives the report tests a session, a terminal and file helpers that work on relative names, so
 * definitions are copied into the current directory and read from there. The constructor opens a
 * log before the test body runs, so contacts can be added at once.
 */
#ifndef KESTO_KESTO_REPORTS_TESTS_REPORTS_FIXTURE_H_
#define KESTO_KESTO_REPORTS_TESTS_REPORTS_FIXTURE_H_

// A log as KESTO has it during a run, in a fresh directory of a headless
// session, with helpers to copy in the built-in definitions, add contacts
// and read files back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/tests/env_guard.h"
#include "platform/forms/ui.h"
#include "tests/support/headless_kesto.h"

namespace kesto::reports {
using test_support::FocusedName;
using test_support::TopName;
}  // namespace kesto::reports

namespace kesto::reports::testing {

class ReportsFixture : public ::testing::Test {
 protected:
  ReportsFixture() : headless_({1995, 6, 15, 14, 5, 0}) { headless_.OpenNewLog("W1AW", 5); }

  session::Session& session() { return headless_.session(); }
  platform::HeadlessTerminal& term() { return headless_.terminal(); }

  // copy_file without options throws when the target exists, so a definition can be copied only
  // once into a directory; CopyAllBuiltins after CopyBuiltin of one of its files fails.
  static void CopyBuiltin(const char* file) {
    std::filesystem::copy_file(std::string(KESTO_DATA_SOURCE_DIR) + "/" + file, file);
  }
  static void CopyAllBuiltins() {
    for (const char* f : {"LogBook.rdf", "LogBookX.rdf", "ByCall_N.rdf", "ByCall_X.rdf"})
      CopyBuiltin(f);
  }
  // Starts from an empty contact so that nothing of the previous current record carries over. Time
  // and frequency are fixed, so contacts differ only by call and date.
  void AddContact(const std::string& call, const std::string& date = "061595") {
    logdata::LogFile& log = session().log;
    log.current() = logdata::EmptyContact();
    logdata::SetText(log.current(), logdata::field::Call, call);
    logdata::SetText(log.current(), logdata::field::Date, date);
    logdata::SetText(log.current(), logdata::field::Time, "1200");
    logdata::SetText(log.current(), logdata::field::Freq, "14070.00");
    log.AppendRecord();
  }
  // A file that cannot be opened reads as an empty string, just like an empty file.
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces what the file held; the stream closes on return, so the bytes can be read back at
  // once.
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static platform::Control* Top(const char* control) {
    return platform::Ui::Get().Top()->Find(control);
  }

  // Declared before the guard, so it is built first and destroyed last.
  test_support::HeadlessKesto headless_;
  platform::testing::EnvGuard printer_{"KESTO_PRINTER"};
};

}  // namespace kesto::reports::testing

#endif  // KESTO_KESTO_REPORTS_TESTS_REPORTS_FIXTURE_H_
