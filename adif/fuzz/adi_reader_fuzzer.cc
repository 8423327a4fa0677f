// Feeds arbitrary bytes to the ADI reader and every record it finds to the
// contact conversion; what export writes of a converted contact must read
// back as one record. The text read in small pieces gives the same records
// and the same fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adi_pieces.h"
#include "adif/adi_reader.h"
#include "adif/contact_adif.h"
#include "logdata/record_codec.h"

namespace {

// Each record's offset and field count, then the fault's offset and message.
std::vector<std::string> Trace(kesto::adif::AdiReader& reader) {
  std::vector<std::string> out;
  kesto::adif::AdiRecord record;
  while (reader.Next(record))
    out.push_back(std::to_string(record.offset) + " " + std::to_string(record.fields.size()));
  if (const kesto::adif::AdiError* e = reader.error())
    out.push_back(std::to_string(e->offset) + " " + e->message);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::adif;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    AdiReader whole(text);
    const std::vector<std::string> expected = Trace(whole);
    std::vector<std::vector<std::string>> parts(size + 1);
    const std::vector<AdiPiece> pieces =
        ReadAdiInPieces(text, 16, 1, [&](std::size_t i, AdiReader& piece) {
          parts[i] = Trace(piece);
          return true;
        });
    std::vector<std::string> got;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      got.insert(got.end(), parts[i].begin(), parts[i].end());
    if (got != expected) std::abort();
  }
  AdiReader reader(text);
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
    if (!d.fault.empty() ||
        kesto::logdata::PackRecord(d.memory) != kesto::logdata::PackRecord(c.memory))
      std::abort();
  }
  return 0;
}
