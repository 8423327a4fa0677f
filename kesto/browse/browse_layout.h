#ifndef KESTO_KESTO_BROWSE_BROWSE_LAYOUT_H_
#define KESTO_KESTO_BROWSE_BROWSE_LAYOUT_H_

#include <string>

#include "platform/forms/control.h"

namespace kesto::browse {

// Where the browse windows put their controls: the list fills most of the
// screen, the scroll bar stands at its right, the key help line below. The
// page holds as many rows as the list shows.
inline constexpr int kFormTop = 1, kFormLeft = 0, kFormHeight = 23, kFormWidth = 80;
inline constexpr platform::Bounds kListBounds{1, 1, 18, 75};
inline constexpr platform::Bounds kScrollBounds{1, 76, 18, 1};
inline constexpr platform::Bounds kHelpBounds{20, 1, 1, 76};
// The date browse's longer key help line takes the whole width.
inline constexpr platform::Bounds kDateHelpBounds{20, 0, 1, 78};

// The title while a search text is typed: the title, 30 spaces, the text.
inline std::string SearchTitle(const std::string& title, const std::string& search) {
  return search.empty() ? title : title + std::string(30, ' ') + search;
}

// The key help line of the call, name and QTH browses.
inline constexpr const char* kBrowseHelpLine =
    "Up, Down, PgUp, PgDn, Home, End, <Enter> view, <Esc> exit, <Alt-D> delete";
// The date browse's: Esc asks for another date there.
inline constexpr const char* kDateHelpLine =
    "Up, Down, PgUp, PgDn, Home, End, <Enter> view, <Esc> new date, <Alt-D> delete";

// The beginning and end messages of the browse windows.
inline constexpr const char* kBeginningMessage = "You are at the beginning of the log file";
inline constexpr const char* kEndMessage = "You are at the end of the log file";

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_BROWSE_LAYOUT_H_
