#include "index/mapped_files.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "index/index_format.h"

namespace kesto::index {
namespace {

int64_t BlockNumber(int64_t pos) { return (pos - kHeaderSize) / kNodeSize; }

}  // namespace

MappedFiles& MappedFiles::Get() {
  static MappedFiles files;
  return files;
}

MappedFiles::~MappedFiles() {
  for (View& view : views_) Unmap(view);
}

MappedFiles::View& MappedFiles::ViewOf(int fd) {
  for (View& view : views_) {
    if (view.fd == fd) return view;
  }
  View& view = views_.emplace_back();
  view.fd = fd;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    view.length = st.st_size;
    view.device = st.st_dev;
    view.inode = st.st_ino;
  }
  return view;
}

void MappedFiles::Unmap(View& view) {
  if (view.base != nullptr) munmap(view.base, static_cast<size_t>(view.mapped));
  view.base = nullptr;
  view.mapped = 0;
}

// Maps at least the first `end` bytes, with room for the file to grow so that
// a growing file is not mapped anew for every block it gains. Pages past the
// end of the file are never touched: reads stop at view.length.
bool MappedFiles::Cover(View& view, int64_t end) {
  if (end <= view.mapped) return true;
  if (view.unmappable) return false;
  Unmap(view);
  int64_t want = std::max<int64_t>(end + end / 2, int64_t{1} << 20);
  void* base = mmap(nullptr, static_cast<size_t>(want), PROT_READ, MAP_SHARED, view.fd, 0);
  if (base == MAP_FAILED) {
    view.unmappable = true;
    return false;
  }
  view.base = static_cast<uint8_t*>(base);
  view.mapped = want;
  return true;
}

void MappedFiles::SetSound(View& view, int64_t pos, bool sound) {
  if (!OnNodeGrid(pos)) return;
  size_t block = static_cast<size_t>(BlockNumber(pos));
  if (block >= view.sound.size()) {
    if (!sound) return;
    view.sound.resize(block + 1 + block / 2);
  }
  view.sound[block] = sound;
}

bool MappedFiles::IsSound(const View& view, int64_t pos) {
  if (!OnNodeGrid(pos)) return false;
  size_t block = static_cast<size_t>(BlockNumber(pos));
  return block < view.sound.size() && view.sound[block];
}

bool MappedFiles::Read(int fd, int64_t pos, uint8_t* data, int size, bool* sound) {
  View& view = ViewOf(fd);
  if (pos < 0 || size < 0 || pos + size > view.length || !Cover(view, pos + size)) return false;
  std::memcpy(data, view.base + pos, static_cast<size_t>(size));
  *sound = IsSound(view, pos);
  return true;
}

void MappedFiles::Written(int fd, int64_t pos, int size) {
  View& view = ViewOf(fd);
  view.length = std::max(view.length, pos + size);
  if (size == kNodeSize && OnNodeGrid(pos)) {
    SetSound(view, pos, true);
  } else {
    Drop(fd, pos, size);
  }
}

void MappedFiles::Loaded(int fd, int64_t pos) { SetSound(ViewOf(fd), pos, true); }

void MappedFiles::Drop(int fd, int64_t pos, int size) {
  View& view = ViewOf(fd);
  int64_t first =
      pos < kHeaderSize ? kHeaderSize : kHeaderSize + (pos - kHeaderSize) / kNodeSize * kNodeSize;
  for (int64_t p = first; p < pos + size; p += kNodeSize) SetSound(view, p, false);
}

void MappedFiles::Truncated(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return;
  for (size_t i = views_.size(); i-- > 0;) {
    View& view = views_[i];
    if (view.fd == fd || (view.device == st.st_dev && view.inode == st.st_ino)) {
      Unmap(view);
      views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void MappedFiles::DropFile(int fd) {
  for (size_t i = 0; i < views_.size(); ++i) {
    if (views_[i].fd == fd) {
      Unmap(views_[i]);
      views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

}  // namespace kesto::index
