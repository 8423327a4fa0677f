#ifndef KESTO_PLATFORM_REFERENCE_FILES_H_
#define KESTO_PLATFORM_REFERENCE_FILES_H_

#include <string>
#include <vector>

namespace kesto::platform {

// The reference files shipped with the programs (DXCC.DAT, BEAMHEAD.DAT, the
// built-in .rdf report definitions): in share/kesto/ of the install prefix, or
// in data/ of the source tree for a build that was not installed.
std::string ReferenceDirectory();

// Copies every reference file that the current directory lacks (names matched
// without regard to case); never overwrites one. Returns the names copied.
std::vector<std::string> CopyMissingReferenceFiles();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_REFERENCE_FILES_H_
