#ifndef KESTO_LOGDATA_MODE_CODES_H_
#define KESTO_LOGDATA_MODE_CODES_H_

// Mode codes of the Mode field. Typed texts map to codes and codes to display
// names through two tables that are not mirror images: several codes share a
// name (4 to 7 all show "Amtor   "), and some texts map to codes that show
// differently ("FEC" is 4, shown as "Amtor   ").
//
//   Code  Typed                    Shown       Class
//   ----  -----------------------  ----------  -------
//      0  BAUDOT, RTTY             "Baudot  "  digital
//      1  ASCII                    "Ascii   "  digital
//      2  CW                       "CW      "  CW
//      3  MCW                      "MCW     "  CW
//      4  FEC                      "Amtor   "  digital
//      5  -                        "Amtor   "  digital
//      6  ARQ                      "Amtor   "  digital
//      7  AMTOR                    "Amtor   "  digital
//      8  SELFEC                   "SelFec  "  digital
//      9  NAVTEX                   "Navtex  "  digital
//     10  HFPKT, HF PKT            "HF Pkt  "  digital
//     11  VHFPKT                   "VHFPkt  "  digital
//     12  SIG-ID, SIAM             "SIAM    "  digital
//  13-16  PACTOR (13)              "Pactor  "  digital
//  17-19  GTOR, GTORARQ, GTORFEC   "GTOR    "  digital
//         (17)
//     30  LSB                      "LSB     "  voice
//     31  USB                      "USB     "  voice
//     32  SSB                      "SSB     "  voice
//     33  FM                       "FM      "  voice
//     34  SSTV                     "SSTV    "  image
//     35  AM                       "AM      "  voice
//     36  ATV                      "ATV     "  image
//     40  FT8                      "FT8     "  digital
//     41  FT4                      "FT4     "  digital
//     42  PSK31, BPSK31            "PSK31   "  digital
//     43  JS8                      "JS8     "  digital
//     44  MFSK                     "MFSK    "  digital
//     45  OLIVIA                   "Olivia  "  digital
//     46  JT65                     "JT65    "  digital
//     47  DIGVOICE, DV             "DigVoice"  voice
//
// Any other text gives kNoMode; any other code shows as 8 spaces. Codes 40 and
// up are today's modes, added after the old table's last code so that every
// old code keeps its meaning; readers that know only the old table show them
// as blanks. "RTTY" is another name for Baudot (code 0), as ADIF has it.
// Each display name, upper-cased, types back to its code, so a contact
// shown on the form and saved unchanged keeps its mode (4, 5 and 6 excepted:
// they share "Amtor" with 7, as they always have).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kesto::logdata {

inline constexpr std::int16_t kNoMode = -15;
inline constexpr std::int16_t kModeArq = 6;
inline constexpr std::int16_t kModeAmtor = 7;
inline constexpr std::int16_t kModeFt8 = 40;
inline constexpr std::int16_t kModeFt4 = 41;
inline constexpr std::int16_t kModePsk31 = 42;
inline constexpr std::int16_t kModeJs8 = 43;
inline constexpr std::int16_t kModeMfsk = 44;
inline constexpr std::int16_t kModeOlivia = 45;
inline constexpr std::int16_t kModeJt65 = 46;
inline constexpr std::int16_t kModeDigitalVoice = 47;

// One entry of the typed-mode table.
struct ModeText {
  std::string_view text;
  std::int16_t code;
};
// The typed-mode table in the order ModeCode compares it.
std::span<const ModeText> ModeTexts();

// The code of a typed mode: the text upper-cased and padded or cut to 8
// characters, compared with each table entry in turn; kNoMode when none fits.
std::int16_t ModeCode(std::string_view text);

// The 8-character display name of a code; 8 spaces for a code not shown.
std::string ModeName(int code);

// The class of modes a code counts in for awards (the Class column above);
// kOther for image modes, unknown codes and kNoMode, which count only in "all".
enum class ModeKind { kOther, kVoice, kCw, kDigital };
ModeKind ModeKindOf(int code);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_MODE_CODES_H_
