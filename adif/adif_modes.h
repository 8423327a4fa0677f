#ifndef KESTO_ADIF_ADIF_MODES_H_
#define KESTO_ADIF_ADIF_MODES_H_

// KESTO's mode codes (logdata/mode_codes.h) in ADIF's MODE and SUBMODE.
//
//   code      MODE / SUBMODE       code      MODE / SUBMODE
//   0         RTTY                 17        TOR / GTOR
//   1         RTTY / ASCI          30        SSB / LSB
//   2         CW                   31        SSB / USB
//   4         TOR / AMTORFEC       32        SSB
//   7         TOR                  33        FM
//   9         TOR / NAVTEX         34        SSTV
//   10        PKT                  35        AM
//   13        PAC                  36        ATV
//   40        FT8                  44        MFSK
//   41        MFSK / FT4           45        OLIVIA
//   42        PSK / PSK31          46        JT65
//   43        MFSK / JS8           47        DIGITALVOICE
//
// ADIF has no finer word for the other codes, so they are written as the
// nearest mode above and their code is carried in APP_KESTO_MODE: MCW (3) as
// CW, the AMTOR codes 5 and 6 as TOR, SELFEC (8) as TOR / AMTORFEC, VHF
// packet (11) as PKT, the PACTOR codes 14-16 as PAC, the GTOR codes 18 and 19
// as TOR / GTOR. SIAM (12) has no ADIF mode at all and neither has a code
// outside the table; they are written with APP_KESTO_MODE alone.
//
// Reading accepts, besides the pairs above, the older ADIF modes that later
// versions replaced (ASCI, AMTORFEC, AMTOR, GTOR, PACTOR, PSK31, FT4, JS8) and
// MODE written as LSB or USB.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kesto::adif {

struct AdifMode {
  std::string_view mode;     // empty when ADIF has none for the code
  std::string_view submode;  // empty when none
};

// The ADIF mode of a KESTO code.
AdifMode AdifModeOf(int code);

// The KESTO code of an ADIF MODE and SUBMODE (any case); nothing when the
// pair is not known. A known MODE with an unknown SUBMODE is not known here:
// the caller decides what to do with the submode.
std::optional<std::int16_t> CodeOfAdifMode(std::string_view mode, std::string_view submode);

}  // namespace kesto::adif

#endif  // KESTO_ADIF_ADIF_MODES_H_
