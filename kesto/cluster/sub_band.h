#ifndef KESTO_KESTO_CLUSTER_SUB_BAND_H_
#define KESTO_KESTO_CLUSTER_SUB_BAND_H_

// Which kind of signal a frequency's sub-band carries, from the usual band
// plans of the HF bands and 6 m: the CW end, the data windows (RTTY, FT8,
// FT4, PSK) and the phone part. A spot says nothing else about its mode.

#include <string_view>

#include "kesto/awards/mode_class.h"

namespace kesto::cluster {

// kCw, kDigital or kVoice for a frequency in a known sub-band; kAll outside
// the bands of the plan.
awards::ModeClass SubBandClass(double khz);

// The rig mode to set for a spot: "CW" in a CW sub-band, "LSB" or "USB" (the
// lower sideband below 10 MHz) in a phone one; "" where the mode is better
// left as the radio has it.
std::string_view SubBandRigMode(double khz);

// The class's short name for the window: "CW", "PH", "DG", "" for kAll.
std::string_view ModeClassTag(awards::ModeClass mode_class);

}  // namespace kesto::cluster

#endif  // KESTO_KESTO_CLUSTER_SUB_BAND_H_
