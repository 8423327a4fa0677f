#ifndef KESTO_VANDRELL_BEAMHEAD_DAT_H_
#define KESTO_VANDRELL_BEAMHEAD_DAT_H_

// BEAMHEAD.DAT, the prefix list the heading table is computed from
// ================================================================
//
// A text file shipped with the programs (data/BEAMHEAD.DAT); no program
// writes it. One entry a line, its items separated by commas (an item that
// holds a comma is enclosed in double quotes; blanks around items are
// dropped):
//
//   Item  Kind    Meaning
//   ----  ------  -----------------------------------------------------------
//      1  text    prefix: 1 to 4 characters (longer ones are cut to 4 in the
//                 table); or a range FIRST-LAST, every prefix from FIRST to
//                 LAST stepping the last character (K0-K2 is K0, K1, K2),
//                 those ending in a letter or digit; or a text beginning with
//                 "*", shown in the listing only
//      2  text    location name; kept in name case, 30 characters
//      3  number  latitude in degrees, north positive, -90 to 90
//      4  number  longitude in degrees, WEST positive, -180 to 180
//      5  text    not read (the shipped file gives the continent); optional
//
// Numbers are an optional sign, digits and at most one decimal point. Blank
// lines are skipped. A line with fewer than four items, an empty prefix, a
// control character in the prefix or location, a number that is not one or
// lies out of range is reported by its line number and skipped; the reader never reads past the end
// of the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/text_file.h"
#include "vandrell/great_circle.h"

namespace kesto::vandrell {

inline constexpr std::string_view kHeadingDataFile = "BEAMHEAD.DAT";

struct BeamheadEntry {
  int line = 0;          // from 1
  std::string prefix;    // as read
  std::string location;  // name case, at most 30 characters
  GeoPosition position;
};

struct BeamheadList {
  std::vector<BeamheadEntry> entries;  // in file order
  std::vector<std::string> problems;   // "line 7: ...", one per skipped entry
};

BeamheadList ParseBeamheadDat(platform::TextReader& reader);
// The file of that name in the current directory; nothing when it is absent.
std::optional<BeamheadList> ReadBeamheadDat(std::string_view name = kHeadingDataFile);

// The table prefixes of an entry's prefix item: none for a "*" text, the
// prefix cut to 4 characters, or the expansion of a range. A malformed range
// ("-K", "K-", "K2-K0", a second "-") gives none and sets `problem`.
std::vector<std::string> TablePrefixes(std::string_view prefix, std::string* problem);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_BEAMHEAD_DAT_H_
