// ctyconvert: makes DXCC.DAT and BEAMHEAD.DAT from the country file cty.csv.
//
//   ctyconvert [CTY_CSV [OUTPUT_DIR]]
//
// CTY_CSV defaults to the file of Debian's hamradio-files package, OUTPUT_DIR
// to the current directory. The written DXCC.DAT is read back through the
// program's own reader before the tool reports success.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "kesto/awards/dxcc_file.h"
#include "platform/files/file_replacement.h"
#include "tools/ctyconvert/convert.h"

namespace {

bool ReadWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

// The file replaced whole (written beside it, synced, renamed over it).
bool WriteWhole(const std::string& path, const std::string& text) {
  kesto::platform::FileError error;
  if (kesto::platform::ReplaceFileWith(path, text, &error)) return true;
  std::cerr << "ctyconvert: " << error.Message() << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 || (argc > 1 && std::string(argv[1]).starts_with("-"))) {
    std::cerr << "usage: ctyconvert [CTY_CSV [OUTPUT_DIR]]\n";
    return 2;
  }
  const std::string cty = argc > 1 ? argv[1] : std::string(kesto::ctyconvert::kDefaultCtyCsv);
  const std::string dir = argc > 2 ? argv[2] : ".";

  std::string text;
  if (!ReadWhole(cty, text)) {
    std::cerr << "ctyconvert: cannot read " << cty << "\n";
    return 1;
  }
  kesto::ctyconvert::ConvertedFiles files;
  std::string error;
  if (!kesto::ctyconvert::ConvertCountryFile(text, files, &error)) {
    std::cerr << "ctyconvert: " << cty << ": " << error << "\n";
    return 1;
  }
  const std::string dxcc = dir + "/DXCC.DAT";
  const std::string beamhead = dir + "/BEAMHEAD.DAT";
  if (!WriteWhole(dxcc, files.dxcc_dat) || !WriteWhole(beamhead, files.beamhead_dat)) {
    std::cerr << "ctyconvert: cannot write into " << dir << "\n";
    return 1;
  }
  const auto check = kesto::awards::DxccFile::Load(dxcc, &error);
  if (!check) {
    std::cerr << "ctyconvert: the written list is refused by the reader: " << error << "\n";
    return 1;
  }
  std::cout << dxcc << ": " << check->country_count() << " countries, " << check->prefixes().size()
            << " prefixes, " << check->dup_prefixes().size() << " starred\n"
            << beamhead << " written\n";
  return 0;
}
