#ifndef KESTO_KESTO_REPORTS_PRINTER_CODES_H_
#define KESTO_KESTO_REPORTS_PRINTER_CODES_H_

#include <string>

namespace kesto::reports {

// PrinterType codes of the control record.
inline constexpr int kPrinterEpsonLq = 0;
inline constexpr int kPrinterIbmProprinter = 1;
inline constexpr int kPrinterHpLaserJet3 = 2;

// The bytes sent to put the printer into report mode, into compressed print
// (for reports wider than 100 columns) and back to its defaults at the end,
// by printer type. Other types get no codes.
std::string SetupCodes(int printer_type);
std::string CompressedCodes(int printer_type);
std::string EndCodes(int printer_type);

// Printed lines on a page: 72 on the LaserJet, 55 on the others (and on a
// printer type the programs do not know).
int LinesPerPage(int printer_type);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_PRINTER_CODES_H_
