// libFuzzer target: arbitrary bytes as the lines of a licence file, each read
// as an EN, HD and AM record, and the name fields taken into code page 437.

#include <cstdint>
#include <string_view>

#include "callbook/text_cp437.h"
#include "callbook/uls_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    std::size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    kesto::callbook::EnRecord en;
    if (kesto::callbook::ParseEn(line, en).empty()) {
      kesto::callbook::ToCp437(en.last_name);
      kesto::callbook::ToCp437(en.city);
    }
    kesto::callbook::HdRecord hd;
    kesto::callbook::ParseHd(line, hd);
    kesto::callbook::AmRecord am;
    kesto::callbook::ParseAm(line, am);
  }
  return 0;
}
