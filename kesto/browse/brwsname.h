#ifndef KESTO_KESTO_BROWSE_BRWSNAME_H_
#define KESTO_KESTO_BROWSE_BRWSNAME_H_

#include "kesto/browse/index_browse.h"

namespace kesto::browse {

// The browse by name.
class BrwsName : public IndexBrowse {
 public:
  explicit BrwsName(session::Session& session);
};

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_BRWSNAME_H_
