#include "kesto/cluster/sub_band.h"

namespace kesto::cluster {
namespace {

using awards::ModeClass;

// A band of the plan: CW from its lower edge, data from `data_from`, phone
// from `phone_from` to `upper` (a band without phone has phone_from above
// upper). A second data window inside the phone part covers FT8 where the
// plans put it there (40 m).
struct PlanBand {
  double lower, data_from, phone_from, upper;
  double data2_from = 0, data2_to = 0;
};

constexpr PlanBand kPlan[] = {
    {1800, 1836, 1843, 2000},
    {3500, 3570, 3600, 4000},
    {5330, 5330, 5351.5, 5366.5},
    {7000, 7040, 7060, 7300, 7070, 7080},
    {10100, 10130, 10151, 10150},
    {14000, 14070, 14100, 14350},
    {18068, 18095, 18110, 18168},
    {21000, 21070, 21150, 21450},
    {24890, 24915, 24930, 24990},
    {28000, 28070, 28300, 29700},
    {50000, 50300, 50100, 54000, 50300, 50330},
};

}  // namespace

ModeClass SubBandClass(double khz) {
  for (const PlanBand& band : kPlan) {
    if (khz < band.lower || khz > band.upper) continue;
    if (band.data2_to > 0 && khz >= band.data2_from && khz < band.data2_to) {
      return ModeClass::kDigital;
    }
    if (khz < band.data_from && khz < band.phone_from) return ModeClass::kCw;
    if (khz < band.phone_from) return ModeClass::kDigital;
    return ModeClass::kVoice;
  }
  return ModeClass::kAll;
}

std::string_view SubBandRigMode(double khz) {
  switch (SubBandClass(khz)) {
    case ModeClass::kCw:
      return "CW";
    case ModeClass::kVoice:
      return khz < 10000 ? "LSB" : "USB";
    default:
      return "";
  }
}

std::string_view ModeClassTag(awards::ModeClass mode_class) {
  switch (mode_class) {
    case ModeClass::kCw:
      return "CW";
    case ModeClass::kVoice:
      return "PH";
    case ModeClass::kDigital:
      return "DG";
    default:
      return "";
  }
}

}  // namespace kesto::cluster
