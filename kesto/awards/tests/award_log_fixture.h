/*
 * Gives award tests a log to count from and direct access to the bytes on disk. SetUp opens a new
 * log, Add appends contacts to it, and the file helpers read or write names relative to the
 * current directory, so a test can compare stored records before and after a window has run.
 */
#ifndef KESTO_AWARDS_TESTS_AWARD_LOG_FIXTURE_H_
#define KESTO_AWARDS_TESTS_AWARD_LOG_FIXTURE_H_

// A small log for the award counts and windows: contacts written as the add
// form writes them, in a fresh directory of a headless KESTO session.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "kesto/session/session.h"
#include "logdata/log_file.h"
#include "tests/support/headless_kesto.h"

namespace kesto::awards::testing {

// A contact as the tests give it.
struct Contact {
  // Tests name these fields with designated initialisers, which C++ accepts only in declaration
  // order, so moving a field can break those calls.
  std::string call{};
  std::string freq = "14070.00";
  std::string qth{};
  std::string date = "061595";  // mmddyy
  std::int16_t mode = 2;        // CW
  std::uint8_t qsl = 0;
  std::uint8_t del_mark = 0;
  std::string name{};
  std::string time = "1200";
};

class AwardLogTest : public ::testing::Test {
 protected:
  void SetUp() override { headless_.OpenNewLog("W1AW", 5); }

  session::Session& session() { return headless_.session(); }
  logdata::LogFile& log() { return headless_.session().log; }
  platform::HeadlessTerminal& term() { return headless_.terminal(); }

  std::int32_t Add(const Contact& c) {
    namespace f = logdata::field;
    logdata::LogRecord& r = log().current();
    // The current record is reused, so it is emptied first; fields not set below would otherwise
    // keep the values of an earlier record.
    r = logdata::EmptyContact();
    logdata::SetText(r, f::Call, c.call);
    logdata::SetText(r, f::Freq, c.freq);
    logdata::SetText(r, f::Qth, c.qth);
    logdata::SetText(r, f::Name, c.name);
    logdata::SetText(r, f::Date, c.date);
    logdata::SetText(r, f::Time, c.time);
    logdata::SetInt(r, f::Mode, c.mode);
    logdata::SetByte(r, f::QSL, c.qsl);
    logdata::SetByte(r, f::DelMark, c.del_mark);
    return log().AppendRecord();
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static std::string StoredRecord(std::int32_t n) {
    // Records count from 1 and are 200 bytes long: record 2 is bytes 200 to 399. A file too short
    // for record n gives an empty string.
    const std::string all = ReadFile("KESTO.DAT");
    return all.size() >= static_cast<std::size_t>(n) * 200 ? all.substr((n - 1) * 200, 200) : "";
  }

  test_support::HeadlessKesto headless_;
};

}  // namespace kesto::awards::testing

#endif  // KESTO_AWARDS_TESTS_AWARD_LOG_FIXTURE_H_
