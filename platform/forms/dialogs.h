#ifndef KESTO_PLATFORM_DIALOGS_H_
#define KESTO_PLATFORM_DIALOGS_H_

#include <string>
#include <string_view>

namespace kesto::platform {

// Message box styles (combine a button set with kMbDefaultSecond).
inline constexpr int kMbOk = 0;
inline constexpr int kMbYesNoCancel = 3;
inline constexpr int kMbYesNo = 4;
inline constexpr int kMbDefaultSecond = 256;  // the second button is the default
inline constexpr int kMbAnyKey = 512;  // with kMbOk: any key answers OK ("press any key")

// Message box answers.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Shows `text` (lines split at CR LF) under `title` with the buttons of
// `style`, modally on top of the current form; returns the answer. Esc answers
// Cancel where there is a Cancel button, No for Yes/No, OK for OK.
int MessageBox(std::string_view text, int style = kMbOk, std::string_view title = "");

// Shows the input box with `prompt`, `title` and `default_text`, its top-left
// corner at screen row/column (-1 centres it); returns the typed line, or an
// empty text when the operator cancels.
std::string InputBox(std::string_view prompt, std::string_view title,
                     std::string_view default_text, int row = -1, int column = -1);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_DIALOGS_H_
