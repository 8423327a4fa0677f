// Feeds arbitrary bytes to the ADI reader and every record it finds to the
// contact conversion; what export writes of a converted contact must read
// back as one record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "adif/adi_reader.h"
#include "adif/contact_adif.h"
#include "logdata/record_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::adif;
  AdiReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
  AdiRecord record;
  while (reader.Next(record)) {
    ImportedContact c = ContactOfAdif(record, "W1AW");
    if (!c.fault.empty()) continue;
    std::string out;
    ExportCounts counts;
    AppendAdifRecord(kesto::logdata::PackRecord(c.memory), "W1AW", out, counts);
    AdiReader again(out);
    AdiRecord back;
    if (!again.Next(back)) std::abort();
    ImportedContact d = ContactOfAdif(back, "W1AW");
    if (!d.fault.empty() || kesto::logdata::PackRecord(d.memory) != kesto::logdata::PackRecord(c.memory))
      std::abort();
  }
  return 0;
}
