#ifndef KESTO_KESTO_ENTRY_RIG_PROPOSAL_H_
#define KESTO_KESTO_ENTRY_RIG_PROPOSAL_H_

// What the add form proposes from the radio: the frequency in kHz as the
// operator would type it, and the mode in the log's own terms.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::entry {

// The frequency box text for `hz`: kHz with two decimals, rounded to the
// nearest 10 Hz ("14074.00" for 14 074 000 Hz).
std::string RigFrequencyText(std::int64_t hz);

// The mode code for the daemon's mode name. The data sub-modes (PKTUSB,
// PKTLSB, PKTFM, ...) carry whatever digital mode the operator runs, so they
// give `last_digital`, the operator's last digital mode, or nothing when there
// is none; a mode the log has no code for gives nothing.
std::optional<std::int16_t> RigModeCode(std::string_view rig_mode,
                                        std::optional<std::int16_t> last_digital);

// The mode box text for a code: its display name without the padding.
std::string ModeBoxText(std::int16_t code);

}  // namespace kesto::entry

#endif  // KESTO_KESTO_ENTRY_RIG_PROPOSAL_H_
