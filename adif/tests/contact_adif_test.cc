/*
 * Checks the conversions between what a stored contact holds and what an ADIF record holds:
 * frequency, date, time, QSL bits, mode, band and character set. Frequencies, dates and times that
 * cannot be converted must give nullopt, not a near value. QSL bits and some mode codes lose
 * detail on the way out, and the tests fix which of them come back unchanged. The tests share no
 * state, so their order does not matter.
 */
#include "adif/contact_adif.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "adif/adif_bands.h"
#include "adif/adif_modes.h"
#include "adif/adif_text.h"
#include "logdata/mode_codes.h"

namespace kesto::adif {
namespace {

using Opt = std::optional<std::string>;

TEST(ContactAdifTest, FrequencyBothWays) {
  // The decimal point moves three places left in the text and no digit is dropped, so 14070.00
  // gives 14.07000 with its zeros. Zeros go in front where digits run out: .5 kHz is 0.0005 MHz. A
  // zero frequency counts as none.
  struct Case {
    const char* khz;  // stored, normalised
    Opt mhz;
  } to_mhz[] = {{"14070.00", "14.07000"}, {"7030", "7.030"},  {"350", "0.350"},
                {"144300.5", "144.3005"}, {".5", "0.0005"},   {"0", std::nullopt},
                {".00", std::nullopt},    {"14.070", "0.014070"}, {"abc", std::nullopt},
                {"14 070", std::nullopt}, {"1.2.3", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : to_mhz) EXPECT_EQ(MhzOfKhz(c.khz), c.mhz) << c.khz;

  // Whole kHz get two decimals, so 14.074 gives 14074.00, while a fraction that is there stays as
  // written: 7.0305 gives 7030.5. 10368.1 gets only one decimal, which keeps it at ten characters
  // like 1296100.00.
  struct Back {
    const char* mhz;
    Opt khz;
  } to_khz[] = {{"14.07000", "14070.00"}, {"14.074", "14074.00"}, {"7.0305", "7030.5"},
                {" 3.573 ", "3573.00"},   {"0.1357", "135.7"},    {"1296.1", "1296100.00"},
                {"10368.1", "10368100.0"}, {"241000.123", std::nullopt}, {"0", std::nullopt},
                {"-14.0", std::nullopt},  {"1e3", std::nullopt},  {"", std::nullopt}};
  for (const Back& c : to_khz) EXPECT_EQ(KhzOfMhz(c.mhz), c.khz) << c.mhz;
}

// The stored form is MMDDYY. Years 80 to 99 belong to 19xx and 00 to 79 to 20xx, so only 1980 to
// 2079 can be stored.
TEST(ContactAdifTest, DatesAndTimesBothWays) {
  EXPECT_EQ(AdifDateOf("122495"), "19951224");
  EXPECT_EQ(AdifDateOf("010100"), "20000101");
  EXPECT_EQ(AdifDateOf("123179"), "20791231");
  EXPECT_EQ(AdifDateOf("010180"), "19800101");
  EXPECT_EQ(AdifDateOf("022999"), std::nullopt);  // 1999 is no leap year
  EXPECT_EQ(AdifDateOf("0229"), std::nullopt);
  EXPECT_EQ(AdifDateOf("12/24/9"), std::nullopt);
  EXPECT_EQ(StoredDateOf("19951224"), "122495");
  EXPECT_EQ(StoredDateOf("20240229"), "022924");
  EXPECT_EQ(StoredDateOf("19791231"), std::nullopt);  // outside the log's century rule
  EXPECT_EQ(StoredDateOf("20800101"), std::nullopt);
  EXPECT_EQ(StoredDateOf("2024-01-01"), std::nullopt);
  EXPECT_EQ(StoredDateOf("20240230"), std::nullopt);

  // The next day is reckoned on the eight-digit ADIF form, so it may step past the last storable
  // day, from 20791231 to 20800101.
  for (auto [day, next] : {std::pair{"19951224", "19951225"}, {"20000229", "20000301"},
                           {"19991231", "20000101"}, {"20791231", "20800101"}})
    EXPECT_EQ(NextAdifDay(day), next) << day;

  EXPECT_EQ(AdifTimeOf("0000"), "0000");
  EXPECT_EQ(AdifTimeOf("2359"), "2359");
  EXPECT_EQ(AdifTimeOf("2400"), std::nullopt);
  EXPECT_EQ(AdifTimeOf("1260"), std::nullopt);
  EXPECT_EQ(AdifTimeOf("930"), std::nullopt);
  EXPECT_EQ(StoredTimeOf("123456"), "1234");
  EXPECT_EQ(StoredTimeOf("1234"), "1234");
  // Seconds are dropped in the stored form but must still be valid: 123456 gives 1234, 123460
  // gives nothing.
  EXPECT_EQ(StoredTimeOf("123460"), std::nullopt);
  EXPECT_EQ(StoredTimeOf("12:34"), std::nullopt);
}

TEST(ContactAdifTest, QslBitsAndLetters) {
  // Y = done, R = asked for; a card both asked for and done needs more than
  // the two letters say.
  for (int bits = 0; bits < 16; ++bits) {
    // QslBitsOf takes text, so each letter is made a string of its own with a closing zero.
    const QslLetters l = QslLettersOf(static_cast<std::uint8_t>(bits));
    const char sent[2] = {l.sent, 0}, rcvd[2] = {l.rcvd, 0};
    // Masks 9 and 6 each cover the two bits that share one letter. Bits 5 set one of each pair and
    // come back as 5; bits 9 set both of one pair and must come back changed. Nine of the sixteen
    // values survive.
    const bool said = (bits & 9) != 9 && (bits & 6) != 6;
    EXPECT_EQ(QslBitsOf(sent, rcvd) == bits, said) << bits;
  }
  EXPECT_EQ(QslBitsOf("y", "n"), logdata::kQslSent);
  EXPECT_EQ(QslBitsOf("Q", "V"), logdata::kQslHeWants | logdata::kQslReceived);
  EXPECT_EQ(QslBitsOf("N", "R"), logdata::kQslYouWant);
  EXPECT_EQ(QslBitsOf("I", ""), 0);
}

TEST(ContactAdifTest, EveryModeCodeHasItsAdifMode) {
  struct Case {
    int code;
    const char* mode;
    const char* submode;
    // Codes 2 and 3 both export as CW, and reading CW can give back only one of them, which is 2.
    // Only codes marked exact are read back below.
    bool exact;  // the ADIF pair names the code alone
  } cases[] = {
      {0, "RTTY", "", true},      {1, "RTTY", "ASCI", true},  {2, "CW", "", true},
      {3, "CW", "", false},       {4, "TOR", "AMTORFEC", true}, {5, "TOR", "", false},
      {6, "TOR", "", false},      {7, "TOR", "", true},       {8, "TOR", "AMTORFEC", false},
      {9, "TOR", "NAVTEX", true}, {10, "PKT", "", true},      {11, "PKT", "", false},
      {12, "", "", false},        {13, "PAC", "", true},      {16, "PAC", "", false},
      {17, "TOR", "GTOR", true},  {19, "TOR", "GTOR", false}, {30, "SSB", "LSB", true},
      {31, "SSB", "USB", true},   {32, "SSB", "", true},      {33, "FM", "", true},
      {34, "SSTV", "", true},     {35, "AM", "", true},       {36, "ATV", "", true},
      {40, "FT8", "", true},      {41, "MFSK", "FT4", true},  {42, "PSK", "PSK31", true},
      {43, "MFSK", "JS8", true},  {44, "MFSK", "", true},     {45, "OLIVIA", "", true},
      {46, "JT65", "", true},     {47, "DIGITALVOICE", "", true}, {25, "", "", false},
      {logdata::kNoMode, "", "", false},
  };
  for (const Case& c : cases) {
    const AdifMode m = AdifModeOf(c.code);
    EXPECT_EQ(m.mode, c.mode) << c.code;
    EXPECT_EQ(m.submode, c.submode) << c.code;
    if (c.exact) {
      EXPECT_EQ(CodeOfAdifMode(m.mode, m.submode), c.code) << c.code;
    }
  }
  // Older ADIF words and other programs' habits.
  EXPECT_EQ(CodeOfAdifMode("ft4", ""), 41);
  EXPECT_EQ(CodeOfAdifMode("JS8", ""), 43);
  EXPECT_EQ(CodeOfAdifMode("usb", ""), 31);
  EXPECT_EQ(CodeOfAdifMode("PSK", "BPSK31"), 42);
  EXPECT_EQ(CodeOfAdifMode("PACTOR", ""), 13);
  // An unknown submode gives no code at all, even though the mode PSK is known with another
  // submode.
  EXPECT_EQ(CodeOfAdifMode("PSK", "PSK63"), std::nullopt);
  EXPECT_EQ(CodeOfAdifMode("JT9", ""), std::nullopt);
}

TEST(ContactAdifTest, BandsAndTexts) {
  // The upper band edge belongs to the band: 14.35 is still 20m, 14.3501 is in no band and has an
  // empty name.
  EXPECT_EQ(BandName(BandOfMhz(14.35)), "20m");
  EXPECT_EQ(BandName(BandOfMhz(14.3501)), "");
  EXPECT_EQ(BandName(BandOfMhz(1.8)), "160m");
  EXPECT_EQ(BandName(BandOfMhz(144.3)), "2m");
  EXPECT_EQ(BandName(BandOfMhz(432.1)), "70cm");
  EXPECT_EQ(BandName(BandNamed("70CM")), "70cm");
  // 7030 times 10 Hz is 0.0703 MHz, whereas MhzOfKhz above takes the same text as 7.030 MHz.
  EXPECT_EQ(BandOfStoredFreq("7030"), BandOfMhz(0.0703));  // tens of Hz, as the log reads it

  // The literal is split after \x9A because the b and e that follow are hex digits and would join
  // the escape.
  EXPECT_EQ(AsciiOf("J\x81rgen M\x81ller, \x9A" "berlingen \xE1"), "Jurgen Muller, Uberlingen ss");
  // The percent sign is escaped too, as %25, or a name holding one could not be told from an
  // escape when read back.
  EXPECT_EQ(EscapedText("J\x81rgen 100%"), "J%81rgen 100%25");
  std::string back;
  EXPECT_TRUE(UnescapeText("J%81rgen 100%25", back));
  EXPECT_EQ(back, "J\x81rgen 100%");
  EXPECT_FALSE(UnescapeText("bad %8", back));
  EXPECT_FALSE(UnescapeText("bad %G1", back));
  EXPECT_FALSE(UnescapeText("nul %00", back));
  // The length 5 is given because the zero byte would otherwise end the string before it is
  // tested.
  EXPECT_FALSE(UnescapeText(std::string("raw \0", 5), back));
  EXPECT_FALSE(UnescapeText("raw \x81", back));

  bool replaced = false;
  EXPECT_EQ(Cp437OfValue("J\xC3\xBCrgen", replaced), "J\x81rgen");  // UTF-8
  EXPECT_FALSE(replaced);
  EXPECT_EQ(Cp437OfValue("J\xFCrgen", replaced), "J\x81rgen");  // Latin-1
  EXPECT_FALSE(replaced);
  // The first two bytes are the UTF-8 form of an L with stroke, which CP437 lacks, so a plain L
  // replaces it. The carriage return and the line feed become one space each.
  EXPECT_EQ(Cp437OfValue("\xC5\x81ukasz\r\n", replaced), "Lukasz  ");
  EXPECT_TRUE(replaced);
}

}  // namespace
}  // namespace kesto::adif
