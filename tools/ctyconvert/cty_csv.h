#ifndef KESTO_TOOLS_CTYCONVERT_CTY_CSV_H_
#define KESTO_TOOLS_CTYCONVERT_CTY_CSV_H_

// cty.csv, the country file shared by Linux loggers (Debian's hamradio-files):
// one entity a line, ten comma-separated fields:
//
//   1 primary prefix   "*" in front marks an entity that is not a DXCC one
//   2 name             3 DXCC entity number   4 continent   5 CQ zone
//   6 ITU zone         7 latitude (north +)   8 longitude (west +)
//   9 UTC offset       10 prefixes and exact calls, blank separated, ";" last
//
// A prefix may carry overrides after it: (CQ zone) [ITU zone] <lat/long>
// {continent} ~offset~. An exact call is written "=CALL".

#include <string>
#include <string_view>
#include <vector>

namespace kesto::ctyconvert {

struct CtyEntity {
  std::string primary;  // without the "*" mark
  std::string name;
  std::string continent;
  std::string latitude;                  // as written, north positive
  std::string longitude;                 // as written, west positive
  bool dxcc = true;                      // false when the file marks the entity with "*"
  std::vector<std::string> prefixes;     // overrides removed, file order
  std::vector<std::string> exact_calls;  // without "=" and overrides
};

// Reads the file's text; on a malformed line returns nothing and sets *error.
bool ParseCtyCsv(std::string_view text, std::vector<CtyEntity>& entities, std::string* error);

}  // namespace kesto::ctyconvert

#endif  // KESTO_TOOLS_CTYCONVERT_CTY_CSV_H_
