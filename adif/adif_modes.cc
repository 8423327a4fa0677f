/*
 * Maps mode codes to ADIF MODE and SUBMODE pairs and back by searching two constant tables, where
 * the first match wins. The tables are not mirror images: several codes share a written pair and
 * several read pairs share a code, so code 3 goes out as CW and comes back as 2. The views
 * returned point at string literals and stay valid for the whole run.
 */
#include "adif/adif_modes.h"

#include "adif/adi_reader.h"

namespace kesto::adif {
namespace {

// Both names must be in upper case, since NameIs() folds only its first argument.
struct Pair {
  std::int16_t code;
  std::string_view mode;
  std::string_view submode;
};

// Export: the first entry for a code is the one written.
constexpr Pair kWritten[] = {
    {0, "RTTY", ""},     {1, "RTTY", "ASCI"},      {2, "CW", ""},           {3, "CW", ""},
    {4, "TOR", "AMTORFEC"}, {5, "TOR", ""},        {6, "TOR", ""},          {7, "TOR", ""},
    {8, "TOR", "AMTORFEC"}, {9, "TOR", "NAVTEX"},  {10, "PKT", ""},         {11, "PKT", ""},
    {13, "PAC", ""},     {14, "PAC", ""},          {15, "PAC", ""},         {16, "PAC", ""},
    {17, "TOR", "GTOR"}, {18, "TOR", "GTOR"},      {19, "TOR", "GTOR"},     {30, "SSB", "LSB"},
    {31, "SSB", "USB"},  {32, "SSB", ""},          {33, "FM", ""},          {34, "SSTV", ""},
    {35, "AM", ""},      {36, "ATV", ""},          {40, "FT8", ""},         {41, "MFSK", "FT4"},
    {42, "PSK", "PSK31"}, {43, "MFSK", "JS8"},     {44, "MFSK", ""},        {45, "OLIVIA", ""},
    {46, "JT65", ""},    {47, "DIGITALVOICE", ""},
};

// Import: every pair that names a code, the canonical ones first.
constexpr Pair kRead[] = {
    {0, "RTTY", ""},          {1, "RTTY", "ASCI"},     {1, "ASCI", ""},
    {2, "CW", ""},            {4, "TOR", "AMTORFEC"},  {4, "AMTORFEC", ""},
    {7, "TOR", ""},           {7, "AMTOR", ""},        {9, "TOR", "NAVTEX"},
    {10, "PKT", ""},          {13, "PAC", ""},         {13, "PACTOR", ""},
    {17, "TOR", "GTOR"},      {17, "GTOR", ""},        {30, "SSB", "LSB"},
    {30, "LSB", ""},          {31, "SSB", "USB"},      {31, "USB", ""},
    {32, "SSB", ""},          {33, "FM", ""},          {34, "SSTV", ""},
    {35, "AM", ""},           {36, "ATV", ""},         {40, "FT8", ""},
    {41, "MFSK", "FT4"},      {41, "FT4", ""},         {42, "PSK", "PSK31"},
    {42, "PSK", "BPSK31"},    {42, "PSK31", ""},       {43, "MFSK", "JS8"},
    {43, "JS8", ""},          {44, "MFSK", ""},        {45, "OLIVIA", ""},
    {46, "JT65", ""},         {47, "DIGITALVOICE", ""},
};

}  // namespace

AdifMode AdifModeOf(int code) {
  // The comparison is made as int, so 65538 matches nothing and does not wrap onto code 2.
  for (const Pair& p : kWritten)
    if (p.code == code) return {p.mode, p.submode};
  return {};
}

std::optional<std::int16_t> CodeOfAdifMode(std::string_view mode, std::string_view submode) {
  // Both halves must match, and nothing is trimmed here: MFSK with no submode gives 44, MFSK with
  // FT4 gives 41.
  for (const Pair& p : kRead)
    if (NameIs(mode, p.mode) && NameIs(submode, p.submode)) return p.code;
  return std::nullopt;
}

}  // namespace kesto::adif
