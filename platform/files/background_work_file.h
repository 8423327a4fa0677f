#ifndef KESTO_PLATFORM_FILES_BACKGROUND_WORK_FILE_H_
#define KESTO_PLATFORM_FILES_BACKGROUND_WORK_FILE_H_

// A work file written on a thread of its own from pieces handed over in
// order, so that a large file (the maintenance run's companion, often larger
// than the log) goes to the disk while the caller goes on making the next
// pieces. At most a few pieces wait: a caller faster than the disk waits.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/files/file_replacement.h"

namespace kesto::platform {

class BackgroundWorkFile {
 public:
  // Creates the work file `name` as WorkFile does and starts its writer.
  explicit BackgroundWorkFile(std::string_view name);
  // Stops the writer; a file not finished is removed, as WorkFile's is.
  ~BackgroundWorkFile();
  BackgroundWorkFile(const BackgroundWorkFile&) = delete;
  BackgroundWorkFile& operator=(const BackgroundWorkFile&) = delete;

  // Hands `piece` over to be appended after the pieces before it.
  void Append(std::string piece);
  // Waits until every piece is written, then fsyncs when `sync`. False with
  // *message ("cannot write NAME: reason") when any write failed.
  bool Finish(bool sync, std::string* message);

 private:
  static constexpr std::size_t kWaitingPieces = 8;
  void Write();

  WorkFile file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;
  bool closed_ = false;
  std::thread writer_;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_FILES_BACKGROUND_WORK_FILE_H_
