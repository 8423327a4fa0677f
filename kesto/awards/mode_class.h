#ifndef KESTO_AWARDS_MODE_CLASS_H_
#define KESTO_AWARDS_MODE_CLASS_H_

// The class of modes an award listing is computed for, as the Mode form
// offers it. Its number is the FormState the Mode form leaves.

#include <cstdint>
#include <string>
#include <string_view>

namespace kesto::awards {

enum class ModeClass : std::int16_t {
  kCancelled = 0,
  kVoice = 1,    // LSB, USB, SSB, FM, AM and digital voice
  kCw = 2,       // CW, MCW
  kDigital = 3,  // the teleprinter and data modes
  kAll = 4,      // every record
};

// The class a FormState left by the Mode form names; kCancelled for any other
// value.
ModeClass ModeClassOf(std::int16_t form_state);

// True when a contact with mode code `mode` counts in `mode_class`.
bool InModeClass(std::int16_t mode, ModeClass mode_class);

// The window title of an award for a class: the award's name, the run of
// spaces the windows have always used, and the class name ("DXCC", kCw ->
// "DXCC" + 22 spaces + "CW"). Empty for kCancelled.
std::string AwardTitle(std::string_view award, ModeClass mode_class);

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_MODE_CLASS_H_
