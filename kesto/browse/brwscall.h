#ifndef KESTO_KESTO_BROWSE_BRWSCALL_H_
#define KESTO_KESTO_BROWSE_BRWSCALL_H_

#include "kesto/browse/index_browse.h"

namespace kesto::browse {

// The browse by call sign. Shown with FormState 98 it opens at the call in
// Call of the current record (the command-line browse).
class BrwsCall : public IndexBrowse {
 public:
  explicit BrwsCall(session::Session& session);
};

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_BRWSCALL_H_
