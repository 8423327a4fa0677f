#ifndef KESTO_VANDRELL_LEFTOVERS_H_
#define KESTO_VANDRELL_LEFTOVERS_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::vandrell {

// Program files of an old version are named KESTO + one of these + ".exe";
// they are tried in this order.
inline constexpr std::array<std::string_view, 20> kLeftoverSuffixes = {
    "1ST", "ADD", "ANT", "CON", "EDT", "FD",  "GER", "HED", "LBL", "MNT",
    "PRF", "PRM", "PRS", "PRT", "QSL", "REG", "REC", "SS",  "SSP", "VUE"};

// The leftover file names, in list order.
std::vector<std::string> LeftoverNames();
// True when any leftover exists in the current directory (any case).
bool AnyLeftoverExists();
// Deletes every leftover that exists.
void RemoveLeftovers();

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_LEFTOVERS_H_
