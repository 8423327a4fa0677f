/*
 * Turns the rows of an award window into one string of printer bytes, page by page, and sends such
 * a string to the printer. The two steps are separate, so a listing can be built without a
 * printer.
 */
#include "kesto/awards/award_listing.h"

#include "kesto/awards/award_grid.h"
#include "platform/devices/printer.h"

namespace kesto::awards {

std::string ListingBytes(std::string_view heading, std::string_view underline,
                         std::string_view row_indent, const std::vector<std::string>& rows) {
  const std::string headings = std::string(heading) + "\r\n" + std::string(underline) + "\r\n";
  std::string out = headings;
  int on_page = 0;
  for (const std::string& row : rows) {
    // Tested before a row is added, so a listing of exactly 56 rows gets only the closing form
    // feed and no second page with bare headings.
    if (on_page == kListingRowsPerPage) {
      out += '\f';
      out += headings;
      on_page = 0;
    }
    out += row_indent;
    for (char c : row) {
      if (c == '\x10') {
        out += '>';
      } else if (c == '\x11') {
        out += '<';
      } else if (c == kVerticalLine) {
        out += '|';
      } else {
        out += c;
      }
    }
    out += "\r\n";
    ++on_page;
  }
  out += '\f';
  return out;
}

bool PrintListing(std::string_view bytes) {
  auto printer = platform::Printer::Open();
  if (!printer) return false;
  printer->Write(bytes);
  return printer->Close();
}

}  // namespace kesto::awards
