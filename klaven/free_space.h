#ifndef KESTO_KLAVEN_FREE_SPACE_H_
#define KESTO_KLAVEN_FREE_SPACE_H_

#include <cstdint>
#include <string>

namespace kesto::klaven {

// Ends the program with exit code `full_code` and `full_message` when the
// file system holding `dir` has fewer free bytes (for unprivileged use) than
// `needed`; with exit code 15 when its free space cannot be read.
void CheckFreeSpace(const std::string& dir, uint64_t needed, int full_code,
                    const std::string& full_message);

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_FREE_SPACE_H_
