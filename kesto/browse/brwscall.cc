/*
 * Configures IndexBrowse for the call index: key family, title, error caption and help line.
 */
#include "kesto/browse/brwscall.h"

#include "kesto/browse/browse_layout.h"

namespace kesto::browse {

BrwsCall::BrwsCall(session::Session& session)
    : IndexBrowse(
          session, "BrwsCall",
          {Family::kCall, "Browse Log File by Call", "Browse error", kBrowseHelpLine, true}) {}

}  // namespace kesto::browse
