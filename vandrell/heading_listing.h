#ifndef KESTO_VANDRELL_HEADING_LISTING_H_
#define KESTO_VANDRELL_HEADING_LISTING_H_

#include <functional>
#include <string>
#include <string_view>

#include "vandrell/great_circle.h"
#include "vandrell/station_location.h"

namespace kesto::vandrell {

// The paged heading chart for the printer or the file HEADING: every entry of
// BEAMHEAD.DAT once, as read (ranges unexpanded, "*" entries too), 44 entries
// on the first page and 47 on the others, each page with its heading and the
// pages after the first led by a form feed. Lines end with CR LF.
class HeadingListing {
 public:
  static constexpr int kFirstPageEntries = 44;
  static constexpr int kPageEntries = 47;

  // `write` receives the bytes as they are made.
  HeadingListing(std::string_view user_call, const LocationTexts& location,
                 std::function<void(std::string_view)> write);

  void Add(std::string_view prefix, std::string_view location, const HeadingFigures& figures);

  // A text centred on the 70 columns after the 10-space margin; a text longer
  // than that starts at the margin.
  static std::string Centred(std::string_view text);
  // One entry's line without its line end.
  static std::string EntryLine(std::string_view prefix, std::string_view location,
                               const HeadingFigures& figures);

 private:
  void StartPage();
  void Line(std::string_view text);

  std::string title_;
  std::string location_line_;
  std::function<void(std::string_view)> write_;
  int page_ = 0;
  int on_page_ = 0;
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_HEADING_LISTING_H_
