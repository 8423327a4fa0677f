#ifndef KESTO_LOGDATA_MODE_CODES_H_
#define KESTO_LOGDATA_MODE_CODES_H_

// Mode codes of the Mode field. Typed texts map to codes and codes to display
// names through two tables that are not mirror images: several codes share a
// name (4 to 7 all show "Amtor   "), and some texts map to codes that show
// differently ("FEC" is 4, shown as "Amtor   ").

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kesto::logdata {

inline constexpr std::int16_t kNoMode = -15;
inline constexpr std::int16_t kModeArq = 6;
inline constexpr std::int16_t kModeAmtor = 7;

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

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_MODE_CODES_H_
