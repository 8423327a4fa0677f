#include "kesto/entry/contact_keys.h"

#include "index/log_keys.h"
#include "kesto/shell/shared_state.h"

namespace kesto::entry {

int AddContactKeys(const logdata::LogRecord& contact, std::int32_t record_number) {
  index::IndexBuffers& buffers = shell::Shared().index;
  buffers.slot = kLogIndexSlot;
  return index::AddLogKeys(buffers, index::AddFormKeys(contact), record_number);
}

}  // namespace kesto::entry
