/*
 * Collects output in a work file beside the target and moves it into place on Commit.
 */
#include "kesto/output/replacing_file.h"

#include "platform/files/file_names.h"

namespace kesto::output {

// target_ is declared before work_, so it is already set when Beside reads it.
ReplacingFile::ReplacingFile(std::string_view name)
    : target_(platform::NameForWrite(name)), work_(platform::WorkFile::Beside(target_)) {
  if (!work_.ok()) work_.error().Fatal();
}

void ReplacingFile::Write(std::string_view bytes) {
  work_.Append(bytes);
  if (!work_.ok()) work_.error().Fatal();
}

void ReplacingFile::Commit() {
  if (!work_.CommitOver(target_)) work_.error().Fatal();
}

}  // namespace kesto::output
