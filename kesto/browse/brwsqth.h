#ifndef KESTO_KESTO_BROWSE_BRWSQTH_H_
#define KESTO_KESTO_BROWSE_BRWSQTH_H_

#include "kesto/browse/index_browse.h"

namespace kesto::browse {

// The browse by location (QTH).
class BrwsQth : public IndexBrowse {
 public:
  explicit BrwsQth(session::Session& session);
};

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_BRWSQTH_H_
