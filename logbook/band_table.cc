/*
 * Maps a frequency to the number of its band by a scan of a fixed table.
 */
#include "logbook/band_table.h"

namespace kesto::logbook {
namespace {

struct Band {
  double from_khz;
  double to_khz;
};
constexpr Band kBands[kBandCount] = {
    {1800, 2000},   {3500, 4000},   {7000, 7300},   {10100, 10150}, {14000, 14350},
    {18068, 18168}, {21000, 21450}, {24890, 24990}, {28000, 29700},
};

}  // namespace

// 7100 fits the third row and gives 3; NaN fits none.
int BandIndex(double khz) {
  for (int i = 0; i < kBandCount; ++i)
    if (khz >= kBands[i].from_khz && khz <= kBands[i].to_khz) return i + 1;
  return 0;
}

}  // namespace kesto::logbook
