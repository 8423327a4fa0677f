// The export read by a reader written apart from KESTO: the npm package
// adif-parser-ts, installed here with npm (kept under the build directory).

#include "kesto-adif/tests/independent_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "adif/adi_reader.h"
#include "kesto-adif/tests/adif_fixture.h"
#include "platform/terminal/cp437_letters.h"

namespace kesto::adif::testing {
namespace {

// What KESTO's own reader finds, in the independent reader's terms (field
// names in lower case).
std::vector<std::map<std::string, std::string>> ParseOurselves(const std::string& adi) {
  // Gives the same shape as Parsed::records, so the two results can be compared directly. A field
  // name that occurs twice in a record keeps its last value.
  std::vector<std::map<std::string, std::string>> out;
  AdiReader reader(adi);
  AdiRecord record;
  while (reader.Next(record)) {
    std::map<std::string, std::string>& r = out.emplace_back();
    for (const AdiField& f : record.fields) {
      std::string name(f.name);
      for (char& c : name)
        c = static_cast<char>(platform::Cp437ToLower(static_cast<std::uint8_t>(c)));
      r[name] = std::string(f.value);
    }
  }
  return out;
}

TEST_F(AdifTest, AnIndependentReaderFindsTheHeaderAndEveryField) {
  // Without the package there is nothing to compare with, so the test stops here.
  ASSERT_TRUE(EnsurePackage());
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
  // Indexing the map gives an empty text for a missing name, so an absent header field shows as a
  // mismatch.
  EXPECT_EQ(p.header["adif_ver"], "3.1.4");
  EXPECT_EQ(p.header["programid"], "KESTO");
  EXPECT_EQ(p.header["programversion"], KESTO_VERSION_TEXT);
  // Date, space and time make 8 + 1 + 6 characters. The value changes with each run, so its length
  // is what gets checked.
  EXPECT_EQ(p.header["created_timestamp"].size(), 15u);
  EXPECT_EQ(p.header["text"], "KESTO log of W1AW, exported by kesto-adif");
  ASSERT_EQ(p.records.size(), 1u);
  // The date 122495 comes out as 19951224 and 14074.00 kHz as 14.07400 MHz. Byte 81 is a u with
  // two dots in code page 437: NAME carries a plain u, and APP_KESTO_NAME keeps the exact byte as
  // %81. The comment with <tag> in it comes through whole when a reader goes by the length given
  // and not by the next angle bracket.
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
  // One contact of the set is deleted and is not exported, hence the - 1. This count also keeps
  // the comparison below from passing on two empty lists.
  ASSERT_EQ(p.records.size(), EveryKindOfContact().size() - 1);
  // Records are compared in order, but the fields within one are in maps, so their order in the
  // file does not matter here.
  EXPECT_EQ(p.records, ours);
}

}  // namespace
}  // namespace kesto::adif::testing
