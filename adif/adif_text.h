#ifndef KESTO_ADIF_ADIF_TEXT_H_
#define KESTO_ADIF_ADIF_TEXT_H_

// Texts between code page 437 (the log's) and ADI (ASCII, as ADIF defines its
// String fields; files of other programs also hold UTF-8 or Latin-1).

#include <string>
#include <string_view>

namespace kesto::adif {

// True when every byte is printable ASCII (32 to 126).
bool IsPrintableAscii(std::string_view text);

// The nearest ASCII text of a code page 437 text: accented letters lose their
// accent ("J\x81rgen" -> "Jurgen"), a few signs become their usual spelling
// ("\xE1" -> "ss", "\xAB" -> "1/2"), anything else with no ASCII likeness
// becomes "?". Control characters become blanks.
std::string AsciiOf(std::string_view cp437);

// An exact code page 437 text in printable ASCII, for the APP_KESTO_ fields:
// bytes outside 32 to 126 and "%" itself are written as "%" and two
// upper-case hex digits ("J%81rgen").
std::string EscapedText(std::string_view cp437);
// Undoes EscapedText; false for a malformed escape, a NUL, or a byte that
// EscapedText would have escaped.
bool UnescapeText(std::string_view escaped, std::string& cp437);

// A field value of an ADI file as code page 437: ASCII as it is; valid UTF-8
// decoded; any other byte taken as Latin-1. A character code page 437 lacks
// becomes its nearest letter ("\xC5\x81" L with stroke -> "L") or "?", and
// `replaced` is set. Line ends and other control characters become blanks.
std::string Cp437OfValue(std::string_view value, bool& replaced);

}  // namespace kesto::adif

#endif  // KESTO_ADIF_ADIF_TEXT_H_
