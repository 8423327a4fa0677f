#ifndef KESTO_LOGDATA_HEADING_TABLE_H_
#define KESTO_LOGDATA_HEADING_TABLE_H_

// The heading table BEAMHEAD and its index BEAMHEAD.IDX
// =====================================================
//
// VANDRELL computes, for the station's own position, the beam heading and the
// great-circle distance to every prefix of BEAMHEAD.DAT and writes them as the
// heading table BEAMHEAD; KESTO's heading window reads it. BEAMHEAD is a text
// file of 52-byte lines (50 characters, CR, LF), read as a file of 52-byte
// records: line n (from 1) at byte offset (n - 1) x 52.
//
//   Offset  Size  Field       Meaning
//   ------  ----  ----------  ------------------------------------------------
//        0     4  prefix      call-sign prefix, space padded on the right
//        4    30  location    location name in name case, space padded
//       34     3  forward     forward bearing, whole degrees 0-359,
//                             left-justified
//       37     3  reverse     reverse bearing, whole degrees 0-359,
//                             left-justified
//       40     5  miles       distance in statute miles, right-justified
//       45     5  kilometres  distance in kilometres, left-justified
//       50     2              CR, LF
//
// Numbers are decimal digits without sign or leading zeros. Texts are code
// page 437 bytes. The lines are sorted in ascending byte order of the whole
// line (so by prefix, then by location).
//
// BEAMHEAD.IDX is an index file (index/index_format.h) with duplicates off,
// used in slot 2: one key per distinct prefix, the 4-character prefix field
// followed by one space, whose record number is the line of the first table
// line with that prefix.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kesto::logdata {

inline constexpr std::string_view kHeadingTableFile = "BEAMHEAD";
inline constexpr std::string_view kHeadingIndexFile = "BEAMHEAD.IDX";
inline constexpr std::size_t kHeadingLineLength = 52;  // with CR LF
inline constexpr std::size_t kHeadingPrefixWidth = 4;
inline constexpr std::size_t kHeadingLocationWidth = 30;

// One line of the table, its numbers as numbers.
struct HeadingLine {
  std::string prefix;    // at most 4 characters (longer ones are cut)
  std::string location;  // at most 30 characters (longer ones are cut)
  int forward = 0;       // 0-999 fit the field
  int reverse = 0;
  int miles = 0;  // 0-99999 fit the field
  int kilometres = 0;
  bool operator==(const HeadingLine&) const = default;
};

// The 52 bytes of a line. Numbers that do not fit their field are clamped to
// it (0 to 999 for bearings, 0 to 99999 for distances).
std::string EncodeHeadingLine(const HeadingLine& line);

// A line read back: nothing when it is not 52 bytes ending in CR LF or a
// number field holds anything but digits (left or right aligned with spaces).
// The texts come back without their trailing spaces.
std::optional<HeadingLine> DecodeHeadingLine(std::span<const std::uint8_t> bytes);

// The index key of a prefix: the prefix padded (or cut) to 4 and one space.
std::string HeadingKey(std::string_view prefix);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_HEADING_TABLE_H_
