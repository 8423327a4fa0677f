#include "kesto/awards/mode_class.h"

#include "logdata/mode_codes.h"

namespace kesto::awards {

ModeClass ModeClassOf(std::int16_t form_state) {
  if (form_state >= 1 && form_state <= 4) return static_cast<ModeClass>(form_state);
  return ModeClass::kCancelled;
}

// The classes follow the mode table's own kinds, so today's modes count
// where they belong: FT8, PSK31 and the others as digital, digital voice as
// voice. SSTV and ATV count only for All.
bool InModeClass(std::int16_t mode, ModeClass mode_class) {
  using logdata::ModeKind;
  switch (mode_class) {
    case ModeClass::kVoice:
      return logdata::ModeKindOf(mode) == ModeKind::kVoice;
    case ModeClass::kCw:
      return logdata::ModeKindOf(mode) == ModeKind::kCw;
    case ModeClass::kDigital:
      return logdata::ModeKindOf(mode) == ModeKind::kDigital;
    case ModeClass::kAll:
      return true;
    case ModeClass::kCancelled:
      break;
  }
  return false;
}

std::string AwardTitle(std::string_view award, ModeClass mode_class) {
  std::string title(award);
  switch (mode_class) {
    case ModeClass::kVoice:
      return title + std::string(20, ' ') + "Voice";
    case ModeClass::kCw:
      return title + std::string(22, ' ') + "CW";
    case ModeClass::kDigital:
      return title + std::string(16, ' ') + "Digital modes";
    case ModeClass::kAll:
      return title + std::string(18, ' ') + "All modes";
    case ModeClass::kCancelled:
      break;
  }
  return "";
}

}  // namespace kesto::awards
