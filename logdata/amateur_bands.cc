/*
 * Maps a frequency to a band number, and a band number back to its table row. The number is the
 * row's position counted from 1, which leaves 0 free for no band. The table's order therefore
 * fixes the numbers: a row inserted in the middle shifts those after it.
 */
#include "logdata/amateur_bands.h"

namespace kesto::logdata {
namespace {

// ADIF 3.1.4's band enumeration, lowest first.
constexpr AmateurBand kBands[] = {
    {"2190m", 135.7, 137.8},          {"630m", 472, 479},
    {"560m", 501, 504},               {"160m", 1800, 2000},
    {"80m", 3500, 4000},              {"60m", 5060, 5450},
    {"40m", 7000, 7300},              {"30m", 10100, 10150},
    {"20m", 14000, 14350},            {"17m", 18068, 18168},
    {"15m", 21000, 21450},            {"12m", 24890, 24990},
    {"10m", 28000, 29700},            {"8m", 40000, 45000},
    {"6m", 50000, 54000},             {"5m", 54000.001, 69900},
    {"4m", 70000, 71000},             {"2m", 144000, 148000},
    {"1.25m", 222000, 225000},        {"70cm", 420000, 450000},
    {"33cm", 902000, 928000},         {"23cm", 1240000, 1300000},
    {"13cm", 2300000, 2450000},       {"9cm", 3300000, 3500000},
    {"6cm", 5650000, 5925000},        {"3cm", 10000000, 10500000},
    {"1.25cm", 24000000, 24250000},   {"6mm", 47000000, 47200000},
    {"4mm", 75500000, 81000000},      {"2.5mm", 119980000, 123000000},
    {"2mm", 134000000, 149000000},    {"1mm", 241000000, 250000000},
    {"submm", 300000000, 7500000000},
};
constexpr int kBandCount = sizeof kBands / sizeof kBands[0];

}  // namespace

int AmateurBandOfKhz(double khz) {
  // The edges are given to a Hz; a tolerance far below that keeps a value
  // like 14350 (read as 14349.999...) inside its band.
  constexpr double kSlack = 1e-6;
  // At the closest edges, 54000 gives band 15 and 54000.001 gives band 16; that gap is a thousand
  // times the slack, so no frequency fits both. A NaN fails the comparisons and gives 0.
  for (int i = 0; i < kBandCount; ++i)
    if (khz >= kBands[i].lower_khz - kSlack && khz <= kBands[i].upper_khz + kSlack) return i + 1;
  return 0;
}

const AmateurBand* AmateurBandNumbered(int band) {
  // Band 9, for example, is row 8, the 20m one.
  return band >= 1 && band <= kBandCount ? &kBands[band - 1] : nullptr;
}

int AmateurBandCount() { return kBandCount; }

}  // namespace kesto::logdata
