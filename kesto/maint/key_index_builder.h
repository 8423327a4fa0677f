#ifndef KESTO_MAINT_KEY_INDEX_BUILDER_H_
#define KESTO_MAINT_KEY_INDEX_BUILDER_H_

// The keys of the new log index (SCRATCH.IDX), taken from the records as
// pass 2 writes them, in record order, and written as one sorted build
// (index/index_builder.h) once the last record and the end markers are in.

#include <cstdint>
#include <string>

#include "index/index_builder.h"
#include "logdata/log_record.h"

namespace kesto::maint {

class KeyIndexBuilder {
 public:
  // Takes the maintenance keys of stored record `number` (call, name, QTH).
  void Add(const logdata::LogRecord& stored, std::int32_t number);
  // Adds the end markers and writes the index to `path`, fsynced. False with
  // *error set when a record's last key could not be taken ("Add key failure
  // -1 at record N") or the file could not be written.
  bool Write(const std::string& path, std::string* error);

 private:
  index::IndexBuilder index_{true};
  std::int32_t failed_record_ = 0;
};

}  // namespace kesto::maint

#endif  // KESTO_MAINT_KEY_INDEX_BUILDER_H_
