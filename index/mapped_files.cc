#include "index/mapped_files.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "index/index_format.h"

namespace kesto::index {

namespace bus_guard {
volatile std::uintptr_t armed_begin = 0;
volatile std::uintptr_t armed_end = 0;
volatile sig_atomic_t faulted = 0;
}  // namespace bus_guard

namespace {

using bus_guard::armed_begin;
using bus_guard::armed_end;
using bus_guard::faulted;

int64_t BlockNumber(int64_t pos) { return (pos - kHeaderSize) / kNodeSize; }

// The bus-error guard. A page of a mapping that lies wholly past the end of
// its file (another program cut the file shorter) raises SIGBUS when touched.
// While a read copies from the mapping its source range is armed here; a bus
// error inside it gets a page of zeros mapped over the missing one, so the
// copy runs to its end, and the read then reports that it could not be
// served. Any other bus error goes to the handler there was before.
struct sigaction g_previous_bus;

void OnBusError(int signal, siginfo_t* info, void* context) {
  std::uintptr_t at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (at >= armed_begin && at < armed_end) {
    std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(at & ~(page - 1));
    if (mmap(start, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      faulted = 1;
      return;
    }
  }
  if (g_previous_bus.sa_flags & SA_SIGINFO) {
    if (g_previous_bus.sa_sigaction != nullptr) g_previous_bus.sa_sigaction(signal, info, context);
    return;
  }
  if (g_previous_bus.sa_handler != SIG_DFL && g_previous_bus.sa_handler != SIG_IGN) {
    g_previous_bus.sa_handler(signal);
    return;
  }
  // The default action: the faulting access runs again and ends the process.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(SIGBUS, &fallback, nullptr);
}

void InstallBusGuard() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction guard {};
  guard.sa_sigaction = OnBusError;
  guard.sa_flags = SA_SIGINFO;
  sigemptyset(&guard.sa_mask);
  sigaction(SIGBUS, &guard, &g_previous_bus);
}

// Copies from the mapping with the guard armed; false when a page was
// missing (the bytes copied then mean nothing).
bool GuardedCopy(uint8_t* to, const uint8_t* from, size_t size) {
  armed_begin = reinterpret_cast<std::uintptr_t>(from);
  armed_end = reinterpret_cast<std::uintptr_t>(from) + size;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, size);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  armed_begin = 0;
  armed_end = 0;
  if (!faulted) return true;
  faulted = 0;
  return false;
}

}  // namespace

void NodeDirectory::Build(const uint8_t* node) {
  count = 0;
  int used = NodeUsed(node);
  for (int off = 0; off < used; off += EntryLength(node, off)) {
    offsets[count++] = static_cast<uint16_t>(off);
  }
}

MappedFiles& MappedFiles::Get() {
  static MappedFiles files;
  return files;
}

MappedFiles::~MappedFiles() {
  for (View& view : views_) Unmap(view);
}

MappedFiles::View& MappedFiles::ViewOf(int fd) {
  // Reads come in runs on one file.
  if (recent_ < views_.size() && views_[recent_].fd == fd) return views_[recent_];
  for (size_t i = 0; i < views_.size(); ++i) {
    if (views_[i].fd == fd) {
      recent_ = i;
      return views_[i];
    }
  }
  recent_ = views_.size();
  View& view = views_.emplace_back();
  view.fd = fd;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    view.length = st.st_size;
    view.device = st.st_dev;
    view.inode = st.st_ino;
    // Sized for the file at once, so that a key press never pays for growing
    // it through a big file.
    if (view.length > kHeaderSize) view.sound.resize(BlockNumber(view.length) + 1);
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
  InstallBusGuard();
  return true;
}

void MappedFiles::ForgetDirectory(View& view, int64_t pos) {
  size_t block = static_cast<size_t>(BlockNumber(pos));
  auto it = view.directory_of.find(block);
  if (it == view.directory_of.end()) return;
  view.free_directories.push_back(it->second);
  view.directory_of.erase(it);
}

void MappedFiles::ForgetAll(View& view) {
  view.sound.clear();
  view.directory_of.clear();
  view.directories.clear();
  view.free_directories.clear();
}

const NodeDirectory& MappedFiles::DirectoryOf(int fd, int64_t pos, const uint8_t* node) {
  View& view = ViewOf(fd);
  size_t block = static_cast<size_t>(BlockNumber(pos));
  auto it = view.directory_of.find(block);
  if (it != view.directory_of.end()) return view.directories[it->second];
  uint32_t index;
  if (!view.free_directories.empty()) {
    index = view.free_directories.back();
    view.free_directories.pop_back();
  } else {
    index = static_cast<uint32_t>(view.directories.size());
    view.directories.emplace_back();
  }
  view.directories[index].Build(node);
  view.directory_of.emplace(block, index);
  return view.directories[index];
}

void MappedFiles::SetSound(View& view, int64_t pos, bool sound) {
  if (!OnNodeGrid(pos)) return;
  // Whatever changes what is known of a node changes its entries too.
  ForgetDirectory(view, pos);
  size_t block = static_cast<size_t>(BlockNumber(pos));
  if (block >= view.sound.size()) {
    if (!sound) return;
    view.sound.resize(block + 1 + block / 2);
  }
  view.sound[block] = sound;
}

bool MappedFiles::IsSound(const View& view, int64_t pos) {
  // Positions below the first block, or off the grid, are never sound.
  uint64_t from_first = static_cast<uint64_t>(pos - kHeaderSize);
  if (pos < kHeaderSize || (from_first & (kNodeSize - 1)) != 0) return false;
  size_t block = static_cast<size_t>(from_first / kNodeSize);
  return block < view.sound.size() && view.sound[block];
}

bool MappedFiles::Read(int fd, int64_t pos, uint8_t* data, int size, bool* sound) {
  View& view = ViewOf(fd);
  if (pos < 0 || size < 0 || pos + size > view.length || !Cover(view, pos + size)) return false;
  if (!GuardedCopy(data, view.base + pos, static_cast<size_t>(size))) {
    // The file is shorter than this process knew it: from now on its reads go
    // to pread, which reports what is missing as the read error.
    Unmap(view);
    view.unmappable = true;
    ForgetAll(view);
    return false;
  }
  *sound = IsSound(view, pos);
  return true;
}

const uint8_t* MappedFiles::PeekSlow(int fd, int64_t pos) {
  View& view = ViewOf(fd);
  if (pos < 0 || pos + kNodeSize > view.length || !Cover(view, pos + kNodeSize) ||
      !IsSound(view, pos)) {
    return nullptr;
  }
  return Arm(fd, view.base + pos);
}

bool MappedFiles::Faulted() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (!faulted) return false;
  faulted = 0;
  Disarm();
  for (View& view : views_) {
    if (view.fd == armed_fd_) {
      Unmap(view);
      view.unmappable = true;
      ForgetAll(view);
    }
  }
  return true;
}

void MappedFiles::Disarm() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  armed_begin = 0;
  armed_end = 0;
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
