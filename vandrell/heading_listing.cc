/*
 * Lays out the heading chart as text lines and hands them to the write callback at once, keeping
 * only the page number and the count of entries on the page. The constructor already writes the
 * first page heading, so the callback's destination must be open by then and outlive the object.
 * Add then writes one line per entry and starts a new page when the current one is full.
 */
#include "vandrell/heading_listing.h"

#include <cmath>

#include "logdata/text_helpers.h"

namespace kesto::vandrell {
namespace {

constexpr std::string_view kMargin = "          ";  // 10 spaces
constexpr int kCentreWidth = 70;
constexpr std::size_t kLocationColumn = 20;  // column 21, from 0
constexpr std::size_t kFiguresColumn = 49;   // column 50, from 0

// A value wider than the column is kept whole, not cut: 45 in width 3 gives " 45", 1234 gives
// "1234".
std::string RightIn(int value, std::size_t width) {
  std::string digits = std::to_string(value);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

void PadTo(std::string& text, std::size_t column) { text = logdata::PadToWidth(text, column); }

}  // namespace

HeadingListing::HeadingListing(std::string_view user_call, const LocationTexts& location,
                               std::function<void(std::string_view)> write)
    : title_("Antenna heading chart for " + logdata::TrimBoth(user_call)),
      location_line_("Latitude: " + location[0] + " " + location[1] +
                     "    Longitude: " + location[2] + " " + location[3]),
      write_(std::move(write)) {
  StartPage();
}

std::string HeadingListing::Centred(std::string_view text) {
  const long room = kCentreWidth - static_cast<long>(text.size());
  // Halves round away from zero: 67 characters leave room 3, and 1.5 becomes 2 blanks.
  const long pad = room > 0 ? std::lround(room / 2.0) : 0;
  return std::string(kMargin) + std::string(static_cast<std::size_t>(pad), ' ') + std::string(text);
}

std::string HeadingListing::EntryLine(std::string_view prefix, std::string_view location,
                                      const HeadingFigures& figures) {
  if (prefix.starts_with("*")) prefix.remove_prefix(1);
  std::string line = std::string(kMargin) + std::string(prefix);
  // A long prefix text or location pushes the rest on, always one blank
  // apart, so that no figure runs into a name.
  line += line.size() < kLocationColumn ? std::string(kLocationColumn - line.size(), ' ') : " ";
  line += location;
  // A 29-character location from column 20 already fills the line to 49, where padding would add
  // no blank.
  if (line.size() >= kFiguresColumn) line += ' ';
  PadTo(line, kFiguresColumn);
  // Widths 3, 3, 5 and 8 line up with the captions written by StartPage.
  line += RightIn(figures.forward, 3) + " " + RightIn(figures.reverse, 3) + "  " +
          RightIn(figures.miles, 5) + " " + RightIn(figures.kilometres, 8);
  return line;
}

void HeadingListing::Line(std::string_view text) {
  write_(text);
  write_("\r\n");
}

void HeadingListing::StartPage() {
  ++page_;
  on_page_ = 0;
  if (page_ > 1) write_("\f");
  for (int i = 0; i < 3; ++i) Line(" ");
  Line(Centred(title_));
  Line(" ");
  if (page_ == 1) {
    // These three lines make the first heading 14 lines instead of 11, so both 14 + 44 and 11 + 47
    // come to 58 lines a page.
    Line(Centred("Note: what might appear as multiple entries for a call prefix can be"));
    Line(Centred("caused by the prefix covering a large area of the globe"));
    Line("");
  }
  Line(Centred(location_line_));
  Line(" ");
  Line(Centred("Page " + std::to_string(page_)));
  Line(" ");
  std::string heading = std::string(kMargin) + "Prefix    Location";
  PadTo(heading, kFiguresColumn);
  Line(heading + "Dir Rev  Miles Kilometers");
  Line(" ");
}

void HeadingListing::Add(std::string_view prefix, std::string_view location,
                         const HeadingFigures& figures) {
  const int room = page_ == 1 ? kFirstPageEntries : kPageEntries;
  // Checked before writing, so a chart of exactly 44 entries gets no empty second page.
  if (on_page_ == room) StartPage();
  Line(EntryLine(prefix, location, figures));
  ++on_page_;
}

}  // namespace kesto::vandrell
