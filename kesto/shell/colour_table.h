#ifndef KESTO_KESTO_SHELL_COLOUR_TABLE_H_
#define KESTO_KESTO_SHELL_COLOUR_TABLE_H_

#include "kesto/session/session.h"
#include "logdata/log_record.h"

namespace kesto::shell {

// Applies the colour table of a control record: the built-in colours first,
// then, unless the colour area is blank, each stored entry (255 = not set,
// else its low 4 bits) into `colours` and, for entries 0-17, into the screen
// colour element of the same number. A blank area leaves `colours` as it was.
void ApplyColourTable(const logdata::LogRecord& control, session::ColourTable& colours);

// Sets the built-in screen colours (elements 1, 2, 4, 7, 8, 16 and 17).
void ApplyBuiltInColours();

}  // namespace kesto::shell

#endif  // KESTO_KESTO_SHELL_COLOUR_TABLE_H_
