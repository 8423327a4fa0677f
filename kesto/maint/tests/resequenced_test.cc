#include "kesto/maint/resequenced.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"

namespace kesto::maint {
namespace {

namespace field = logdata::field;
using logdata::LogRecord;

// The rule itself: through the memory form and back, Freq as stored, Name
// and Qth capitalised.
LogRecord ThroughMemoryForm(const LogRecord& stored) {
  LogRecord memory = logdata::UnpackRecord(stored).memory;
  logdata::SetText(memory, field::Freq, logdata::StoredText(stored, field::Freq));
  for (logdata::TextField f : {field::Name, field::Qth}) {
    logdata::SetText(memory, f, logdata::NAMECAS2(logdata::GetText(memory, f)));
  }
  return logdata::PackRecord(memory);
}

// Records of every shape the log can hold: text fields of letters, digits,
// spaces before, inside and after, with or without their 0 byte, bytes past
// 127, and now and then an older writer's date and time.
TEST(ResequencedTest, EqualsTheRecordThroughTheMemoryForm) {
  std::mt19937 rng(11);
  const std::string alphabet = "  aAbZz0159/.:'-\x81\x9a\xe1";
  for (int n = 0; n < 50000; ++n) {
    LogRecord stored;
    for (auto& byte : stored) byte = static_cast<std::uint8_t>(rng());
    for (logdata::TextField f : logdata::kTextFields) {
      for (std::size_t i = 0; i < f.width; ++i) {
        stored[f.offset + i] = static_cast<std::uint8_t>(alphabet[rng() % alphabet.size()]);
      }
      if (rng() % 3 != 0) stored[f.offset + rng() % f.width] = 0;
    }
    if (rng() % 8 == 0) {
      const std::string date = "12/31/9";
      std::copy(date.begin(), date.end(), stored.begin() + field::Date.offset);
    } else if (rng() % 8 == 0) {
      const std::string time = "23:59";
      std::copy(time.begin(), time.end(), stored.begin() + field::Time.offset);
    }
    ASSERT_EQ(Resequenced(stored), ThroughMemoryForm(stored)) << "record " << n;
  }
}

}  // namespace
}  // namespace kesto::maint
