/*
 * Maps a printer type to the control bytes and page length a report needs. Types without a case
 * get an empty string, which callers can send like any other, and 55 lines.
 */
#include "kesto/reports/printer_codes.h"

namespace kesto::reports {
namespace {

// Namespace-scope strings are built in order of declaration, so this one must stay above
// kHpLineSpacing, which is made from it.
const std::string kEsc = "\x1b";
// The LaserJet's line spacing for 72 lines a page, ended by a line end.
const std::string kHpLineSpacing = kEsc + "&l6.2272C;\r\n";

}  // namespace

std::string SetupCodes(int printer_type) {
  switch (printer_type) {
    case kPrinterEpsonLq:
    case kPrinterIbmProprinter:
      return kEsc + "P";
    case kPrinterHpLaserJet3:
      return kEsc + "(10U" + kEsc + "(s10(s0P" + kHpLineSpacing;
    default:
      return "";
  }
}

std::string CompressedCodes(int printer_type) {
  switch (printer_type) {
    case kPrinterEpsonLq:
    case kPrinterIbmProprinter:
      return "\x0f";
    case kPrinterHpLaserJet3:
      return kEsc + "(10U" + kEsc + "(s16.66h(s0P" + kHpLineSpacing;
    default:
      return "";
  }
}

// The Proprinter has setup and compressed codes but no end code; it takes the default branch here.
std::string EndCodes(int printer_type) {
  switch (printer_type) {
    case kPrinterEpsonLq:
      return kEsc + "@";
    case kPrinterHpLaserJet3:
      return kEsc + "E";
    default:
      return "";
  }
}

int LinesPerPage(int printer_type) { return printer_type == kPrinterHpLaserJet3 ? 72 : 55; }

}  // namespace kesto::reports
