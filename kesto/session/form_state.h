#ifndef KESTO_KESTO_SESSION_FORM_STATE_H_
#define KESTO_KESTO_SESSION_FORM_STATE_H_

// The values FormState carries between the forms of KESTO. A form is shown
// with a mode in FormState and leaves its outcome there; the names below say
// which form reads or leaves each value.

#include <cstdint>

namespace kesto::session::form_state {

// The contact form's modes and outcomes, and the start-up's modes.
inline constexpr std::int16_t kAdd = 0;
inline constexpr std::int16_t kEdit = 1;
inline constexpr std::int16_t kSave = 2;
inline constexpr std::int16_t kView = 3;
inline constexpr std::int16_t kCancelSave = 4;
inline constexpr std::int16_t kRecovery = 9;
inline constexpr std::int16_t kCommandLineBrowse = 98;
inline constexpr std::int16_t kCancelled = 99;

// The answers of RecSave, the question after an edit.
inline constexpr std::int16_t kRecSaveSave = 1;
inline constexpr std::int16_t kRecSaveDelete = 2;
inline constexpr std::int16_t kRecSaveRedo = 3;
inline constexpr std::int16_t kRecSaveCancel = 4;

// The choices of Brwsemod, the browse-mode choice.
inline constexpr std::int16_t kBrowseByCall = 0;
inline constexpr std::int16_t kBrowseByDate = 1;
inline constexpr std::int16_t kBrowseLeave = 2;
inline constexpr std::int16_t kBrowseByName = 3;
inline constexpr std::int16_t kBrowseByQth = 4;

// The answers of Brwsedat, the date entry of the date browse.
inline constexpr std::int16_t kDateCancelled = 0;
inline constexpr std::int16_t kDateOk = 1;

// The answers of Prfiles, the choice of a report definition file.
inline constexpr std::int16_t kPrfilesExit = 0;
inline constexpr std::int16_t kPrfilesChosen = 1;
inline constexpr std::int16_t kPrfilesNew = 2;

// The choices of Labelmod, which records get QSL labels.
inline constexpr std::int16_t kLabelsCancelled = 0;
inline constexpr std::int16_t kLabelsByCall = 1;
inline constexpr std::int16_t kLabelsByDate = 2;
inline constexpr std::int16_t kLabelsForRequests = 3;
inline constexpr std::int16_t kLabelsForAll = 4;

// The answers of Beamask, the call asked for by the heading window.
inline constexpr std::int16_t kBeamaskOk = 2;
inline constexpr std::int16_t kBeamaskExit = -1;

// What a browse window leaves once it has opened.
inline constexpr std::int16_t kBrowseOpened = 0;

// The choices of Mode, the mode class of an award window (awards::ModeClass).
inline constexpr std::int16_t kModeCancel = 0;
inline constexpr std::int16_t kModeVoice = 1;
inline constexpr std::int16_t kModeCw = 2;
inline constexpr std::int16_t kModeDigital = 3;
inline constexpr std::int16_t kModeAll = 4;

// Qslrqsts: its list is still to be made (set by its Load), then made.
inline constexpr std::int16_t kRequestsToList = 0;
inline constexpr std::int16_t kRequestsListed = 1;

// What the QSL menu leaves when it closes.
inline constexpr std::int16_t kQslMenuDone = 0;

}  // namespace kesto::session::form_state

#endif  // KESTO_KESTO_SESSION_FORM_STATE_H_
