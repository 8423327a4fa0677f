#include "kesto/browse/brwsqth.h"

#include "kesto/browse/browse_layout.h"

namespace kesto::browse {

// Space is a search character here: locations hold spaces.
BrwsQth::BrwsQth(session::Session& session)
    : IndexBrowse(
          session, "BrwsQth",
          {Family::kQth, "Browse Log File by QTH", "Browse By QTH", kBrowseHelpLine, false}) {}

}  // namespace kesto::browse
