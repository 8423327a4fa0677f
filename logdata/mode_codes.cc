/*
 * Translates between typed mode texts, numeric codes, fixed-width display names and broad mode
 * classes. Typed text is found by a linear search of one table, while names and classes come from
 * a switch and from range tests on the code. The lookups keep no changing state and can be called
 * in any order, but each describes the set of codes for itself. A new mode therefore needs a table
 * entry, a switch case and a place in the ranges; without them its code shows as blanks or counts
 * as kOther.
 */
#include "logdata/mode_codes.h"

#include "logdata/text_helpers.h"

namespace kesto::logdata {
namespace {

// Texts as the operator types them, in the order they are compared.
constexpr ModeText kModeTexts[] = {
    {"BAUDOT", 0},  {"ASCII", 1},    {"CW", 2},       {"MCW", 3},    {"FEC", 4},
    {"ARQ", 6},     {"AMTOR", 7},    {"SELFEC", 8},   {"NAVTEX", 9}, {"HFPKT", 10},
    {"HF PKT", 10}, {"VHFPKT", 11},  {"SIG-ID", 12},  {"SIAM", 12},  {"PACTOR", 13},
    {"GTOR", 17},   {"GTORARQ", 17}, {"GTORFEC", 17}, {"LSB", 30},   {"USB", 31},
    {"SSB", 32},    {"FM", 33},      {"SSTV", 34},    {"AM", 35},    {"ATV", 36},
    // Today's modes, after the old table so that its first match stays first.
    {"RTTY", 0},    {"FT8", 40},     {"FT4", 41},     {"PSK31", 42}, {"BPSK31", 42},
    {"JS8", 43},    {"MFSK", 44},    {"OLIVIA", 45},  {"JT65", 46},  {"DIGVOICE", 47},
    {"DV", 47},
};

std::string PadTo8(std::string_view text) {
  std::string out(text.substr(0, 8));
  out.resize(8, ' ');
  return out;
}

}  // namespace

std::span<const ModeText> ModeTexts() { return kModeTexts; }

std::int16_t ModeCode(std::string_view text) {
  const std::string typed = UpperCase(PadTo8(text));
  for (const ModeText& entry : kModeTexts) {
    // Both sides are padded, so "cw" becomes "CW" plus six blanks and equals its entry. Longer
    // text is judged by its first 8 characters: "DIGVOICES" still gives 47. Leading blanks are
    // kept, so " CW" matches nothing.
    if (PadTo8(entry.text) == typed) return entry.code;
  }
  return kNoMode;
}

std::string ModeName(int code) {
  switch (code) {
    case 0:
      return "Baudot  ";
    case 1:
      return "Ascii   ";
    case 2:
      return "CW      ";
    case 3:
      return "MCW     ";
    case 4:
    case 5:
    case 6:
    case 7:
      return "Amtor   ";
    case 8:
      return "SelFec  ";
    case 9:
      return "Navtex  ";
    case 10:
      return "HF Pkt  ";
    case 11:
      return "VHFPkt  ";
    case 12:
      return "SIAM    ";
    case 13:
    case 14:
    case 15:
    case 16:
      return "Pactor  ";
    case 17:
    case 18:
    case 19:
      return "GTOR    ";
    case 30:
      return "LSB     ";
    case 31:
      return "USB     ";
    case 32:
      return "SSB     ";
    case 33:
      return "FM      ";
    case 34:
      return "SSTV    ";
    case 35:
      return "AM      ";
    case 36:
      return "ATV     ";
    case 40:
      return "FT8     ";
    case 41:
      return "FT4     ";
    case 42:
      return "PSK31   ";
    case 43:
      return "JS8     ";
    case 44:
      return "MFSK    ";
    case 45:
      return "Olivia  ";
    case 46:
      return "JT65    ";
    case 47:
      return "DigVoice";
    default:
      return "        ";
  }
}

ModeKind ModeKindOf(int code) {
  // This test must come first, because 2 and 3 also lie in the 0 to 19 range that the digital test
  // accepts.
  if (code == 2 || code == 3) return ModeKind::kCw;
  if ((code >= 30 && code <= 33) || code == 35 || code == 47) return ModeKind::kVoice;
  if ((code >= 0 && code <= 19) || (code >= 40 && code <= 46)) return ModeKind::kDigital;
  return ModeKind::kOther;
}

}  // namespace kesto::logdata
