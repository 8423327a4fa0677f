#ifndef KESTO_AWARDS_AWARD_LISTING_H_
#define KESTO_AWARDS_AWARD_LISTING_H_

// The printed listing of an award window: two heading lines, the rows with
// the screen's box characters made plain, 56 rows a page.

#include <string>
#include <string_view>
#include <vector>

namespace kesto::awards {

inline constexpr int kListingRowsPerPage = 56;

// The bytes of a listing. Each line ends with CR LF; before a row that would
// be the 57th of its page a form feed (a lone byte 12) is sent and the two
// heading lines are repeated; a form feed ends the listing. In the rows,
// code 16 becomes ">", code 17 "<" and the vertical line "|"; each row is
// preceded by `row_indent`.
std::string ListingBytes(std::string_view heading, std::string_view underline,
                         std::string_view row_indent, const std::vector<std::string>& rows);

// Sends a listing to the printer (LPT1). False when the printer cannot be
// opened or the output could not be delivered.
bool PrintListing(std::string_view bytes);

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_AWARD_LISTING_H_
