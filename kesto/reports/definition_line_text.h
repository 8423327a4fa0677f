#ifndef KESTO_KESTO_REPORTS_DEFINITION_LINE_TEXT_H_
#define KESTO_KESTO_REPORTS_DEFINITION_LINE_TEXT_H_

// How the definition editor shows a definition line and reads the boxes of
// its line editor.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kesto/reports/report_definition.h"

namespace kesto::reports {

struct FieldInfo {
  std::int16_t code;
  char letter;               // chosen by this first letter, upper or lower case
  const char* entered_name;  // shown after entry
  const char* list_name;     // six characters, in the list
  const char* opened_name;   // shown when an existing line is opened
  int default_length;
};

// The field of a code, or nothing for a code outside the table.
const FieldInfo* FieldOfCode(int code);

// The list entry of a line, aligned under "Line  Field    Len  Sort Op   Value".
std::string ListEntry(const DefinitionLine& line);

// What the line editor's boxes show when a line is opened.
struct LineBoxes {
  std::string line_number, field, length, sort, op, value;
};
LineBoxes BoxesOf(const DefinitionLine& line);

// The readings of the boxes; nothing when the box is refused.
// "h5" -> 55, "7" -> 7, "23" -> 23; "123", "H", "HX" refused.
std::optional<std::int16_t> ReadLineNumber(std::string_view text);
// A field's name as shown (any of its names, any case) keeps that field, so a
// Comment line shown as "Cmnt" stays a comment; otherwise the first letter
// picks the field.
std::optional<std::int16_t> ReadField(std::string_view text);
// Digits only; empty is 0; at most 32767.
std::optional<std::int16_t> ReadLength(std::string_view text);
// Empty keeps `current`; a single space gives 0; otherwise the text must lie
// from "0" to "9" compared as text, and gives its leading number.
std::optional<std::int16_t> ReadSortNumber(std::string_view text, std::int16_t current);
// Blank gives 0; "LT" to "GE" (any case) give 1 to 6.
std::optional<std::int16_t> ReadOperator(std::string_view text);
// The two-letter text of an operator code, two spaces for others.
std::string OperatorText(int code);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_DEFINITION_LINE_TEXT_H_
