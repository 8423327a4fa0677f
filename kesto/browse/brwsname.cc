/*
 * Sets up the shared index browse for the name keys, with Space viewing a row as Enter does.
 */
#include "kesto/browse/brwsname.h"

#include "kesto/browse/browse_layout.h"

namespace kesto::browse {

BrwsName::BrwsName(session::Session& session)
    : IndexBrowse(
          session, "BrwsName",
          {Family::kName, "Browse Log File by Name", "Browse By Name", kBrowseHelpLine, true}) {}

}  // namespace kesto::browse
