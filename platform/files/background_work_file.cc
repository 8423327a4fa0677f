/*
 * Passes pieces from a caller to one writer thread through a bounded queue. The mutex guards the
 * queue and the closed flag, not the file: the writer alone appends to it, and Finish touches it
 * only after joining that thread. Append therefore belongs before Finish.
 */
#include "platform/files/background_work_file.h"

#include <utility>

namespace kesto::platform {

namespace {

WorkFile WrittenBackAsWritten(std::string_view name) {
  WorkFile file(name);
  file.WriteBackAsWritten();  // large: the disk gets it while the run goes on
  return file;
}

}  // namespace

// The thread member is declared last, so the file, mutex and queue exist before Write runs.
BackgroundWorkFile::BackgroundWorkFile(std::string_view name)
    : file_(WrittenBackAsWritten(name)), writer_([this] { Write(); }) {}

BackgroundWorkFile::~BackgroundWorkFile() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    waiting_.clear();  // the file is removed anyway
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
}

void BackgroundWorkFile::Append(std::string piece) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.size() < kWaitingPieces; });
  waiting_.push_back(std::move(piece));
  lock.unlock();
  changed_.notify_all();
}

void BackgroundWorkFile::Write() {
  for (;;) {
    std::string piece;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return closed_ || !waiting_.empty(); });
      // Being closed is not enough to stop: pieces still queued are written first.
      if (waiting_.empty()) return;  // closed and everything written
      piece = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // Room is announced before the slow write, which runs unlocked so that Append can go on
    // queueing.
    changed_.notify_all();
    file_.Append(piece);
  }
}

bool BackgroundWorkFile::Finish(bool sync, std::string* message) {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
  return file_.Finish(sync, message);
}

}  // namespace kesto::platform
