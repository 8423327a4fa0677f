#ifndef KESTO_PLATFORM_REFERENCE_FILES_H_
#define KESTO_PLATFORM_REFERENCE_FILES_H_

#include <string>
#include <vector>

namespace kesto::platform {

// The reference files shipped with the programs (DXCC.DAT, BEAMHEAD.DAT, the
// built-in .rdf report definitions): the directory named by the environment
// variable KESTO_DATA_DIR when set (tests), else share/kesto/ beside the
// program's bin/ directory (a package, or an install under any prefix), else
// share/kesto/ of the configured install prefix when it exists, else data/ of
// the source tree.
std::string ReferenceDirectory();

// Copies every reference file (each regular file of ReferenceDirectory()
// except README*, LICENSE*, CMakeLists.txt and hidden ones) that the current
// directory lacks (names matched without regard to case), under its delivered
// name; never overwrites one. Returns the names copied, sorted. A directory
// that cannot be read or a failed copy is a fatal platform error.
std::vector<std::string> CopyMissingReferenceFiles();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_REFERENCE_FILES_H_
