#ifndef KESTO_TOOLS_CTYCONVERT_CONVERT_H_
#define KESTO_TOOLS_CTYCONVERT_CONVERT_H_

#include <string>
#include <string_view>

namespace kesto::ctyconvert {

inline constexpr std::string_view kDefaultCtyCsv = "/usr/share/hamradio-files/cty.csv";

struct ConvertedFiles {
  std::string dxcc_dat;      // DXCC.DAT text
  std::string beamhead_dat;  // BEAMHEAD.DAT text
};

// Makes both reference files from the text of cty.csv; false with *error
// when the country file is malformed or the list would not fit DXCC.DAT.
bool ConvertCountryFile(std::string_view cty_csv, ConvertedFiles& files, std::string* error);

}  // namespace kesto::ctyconvert

#endif  // KESTO_TOOLS_CTYCONVERT_CONVERT_H_
