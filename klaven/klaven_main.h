#ifndef KESTO_KLAVEN_KLAVEN_MAIN_H_
#define KESTO_KLAVEN_KLAVEN_MAIN_H_

#include <string>
#include <vector>

namespace kesto::klaven {

// The whole program for the arguments after the program name; returns the
// exit code of a successful run (failures end the program themselves).
int RunKlaven(const std::vector<std::string>& args);

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_KLAVEN_MAIN_H_
