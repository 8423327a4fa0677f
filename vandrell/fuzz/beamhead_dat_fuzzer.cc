// Feeds arbitrary bytes to the readers of the heading files: as BEAMHEAD.DAT
// through the parser, the range expansion, the figures and the chart line;
// and as one line of BEAMHEAD. Every table line made must read back as it was
// written, and every figure must fit its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "logdata/heading_table.h"
#include "vandrell/beamhead_dat.h"
#include "vandrell/great_circle.h"
#include "vandrell/heading_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto;
  (void)logdata::DecodeHeadingLine(std::span<const std::uint8_t>(data, size));

  platform::TextReader reader =
      platform::TextReader::OverText(std::string(reinterpret_cast<const char*>(data), size));
  const vandrell::BeamheadList list = vandrell::ParseBeamheadDat(reader);
  const vandrell::GeoPosition station{40, 75};
  for (const vandrell::BeamheadEntry& entry : list.entries) {
    const vandrell::HeadingFigures figures = vandrell::HeadingTo(station, entry.position);
    if (figures.forward < 0 || figures.forward > 359 || figures.reverse < 0 ||
        figures.reverse > 359 || figures.miles < 0 || figures.miles > 12429 ||
        figures.kilometres < 0 || figures.kilometres > 20002) {
      std::abort();
    }
    (void)vandrell::HeadingListing::EntryLine(entry.prefix, entry.location, figures);
    std::string problem;
    const auto prefixes = vandrell::TablePrefixes(entry.prefix, &problem);
    if (prefixes.size() > 256) std::abort();
    for (const std::string& prefix : prefixes) {
      const logdata::HeadingLine line{prefix,          entry.location, figures.forward,
                                      figures.reverse, figures.miles,  figures.kilometres};
      const std::string bytes = logdata::EncodeHeadingLine(line);
      const auto back = logdata::DecodeHeadingLine(std::span<const std::uint8_t>(
          reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      if (!back || back->forward != line.forward || back->miles != line.miles ||
          back->kilometres != line.kilometres || bytes.size() != logdata::kHeadingLineLength) {
        std::abort();
      }
    }
  }
  return 0;
}
