// klaven: sorts a text file of fixed-column records (see klaven_main.h).
#include <string>
#include <vector>

#include "klaven/klaven_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kesto::klaven::RunKlaven(args);
}
