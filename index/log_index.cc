/*
 * Fills a caller's shared block and passes it on to the index library. The open and create
 * routines pair each file name with its fixed slot and duplicates setting, while the key
 * operations take their slot, key and record number from the block. Opening a file leaves the
 * block's slot number as it was, so a caller must set it before using the key operations on that
 * file.
 */
#include "index/log_index.h"

#include <cstring>

#include "index/idx.h"

namespace kesto::index {
namespace {

void PutFileName(IndexBuffers& b, std::string_view name) {
  std::memset(b.file_name, ' ', sizeof b.file_name);
  // One byte is held back for the 0 byte, so at most 12 characters are kept: BEAMHEAD.IDX, with
  // exactly 12, just fits.
  size_t n = name.size() < sizeof b.file_name - 1 ? name.size() : sizeof b.file_name - 1;
  std::memcpy(b.file_name, name.data(), n);
  b.file_name[n] = '\0';
}

int Open(IndexBuffers& b, std::string_view name, int duplicates, int slot) {
  PutFileName(b, name);
  return IdxOpen(b.file_name, duplicates, slot);
}

int Create(IndexBuffers& b, std::string_view name, int duplicates, int slot) {
  PutFileName(b, name);
  return IdxCreate(b.file_name, duplicates, slot);
}

}  // namespace

IndexBuffers::IndexBuffers() {
  // The two buffers have no initializers of their own and would otherwise start with indeterminate
  // bytes.
  PutKey(*this, "");
  PutFileName(*this, "");
}

void PutKey(IndexBuffers& b, std::string_view text) {
  // This wipes the old key first, so `text` must not view `b.key`, as a result of KeyText does.
  // "W1AW" ends up in bytes 0 to 3, the 0 byte in 4 and spaces in 5 to 39.
  std::memset(b.key, ' ', sizeof b.key);
  size_t n = text.size() < kMaxLogKeyLength ? text.size() : kMaxLogKeyLength;
  std::memcpy(b.key, text.data(), n);
  b.key[n] = '\0';
}

// The view points into the block, so the next PutKey changes what it shows.
std::string_view KeyText(const IndexBuffers& b) { return std::string_view(b.key); }

int AddKey(IndexBuffers& b) { return IdxAdd(b.key, b.record, b.slot); }
int DeleteKey(IndexBuffers& b) { return IdxDelete(b.key, b.record, b.slot); }
int32_t FindKey(IndexBuffers& b) { return IdxFind(b.key, b.slot); }
int32_t SeekKey(IndexBuffers& b) { return IdxSeek(b.key, b.record, b.slot); }
int32_t FirstKey(IndexBuffers& b) { return IdxFirst(b.slot); }
int32_t LastKey(IndexBuffers& b) { return IdxLast(b.slot); }
int32_t NextKey(IndexBuffers& b) { return IdxNext(b.slot); }
int32_t PrevKey(IndexBuffers& b) { return IdxPrev(b.slot); }
int CloseIndex(IndexBuffers& b) { return IdxClose(b.slot); }

int OpenKestoIdx(IndexBuffers& b) { return Open(b, "KESTO.IDX", 1, kKestoIdxSlot); }
int OpenQslIdx(IndexBuffers& b) { return Open(b, "QSL.IDX", 0, kQslIdxSlot); }
int CreateQslIdx(IndexBuffers& b) { return Create(b, "QSL.IDX", 0, kQslIdxSlot); }
int OpenBeamheadIdx(IndexBuffers& b) { return Open(b, "BEAMHEAD.IDX", 0, kBeamheadIdxSlot); }
int OpenScratchIdx(IndexBuffers& b) { return Open(b, "SCRATCH.IDX", 1, kScratchIdxSlot); }
int CreateScratchIdx(IndexBuffers& b) { return Create(b, "SCRATCH.IDX", 1, kScratchIdxSlot); }

int OpenLogIndex(IndexBuffers& b) { return OpenKestoIdx(b); }
// Closes KESTO.IDX whatever slot the block holds at the time, unlike CloseIndex.
int CloseLogIndex(IndexBuffers&) { return IdxClose(kKestoIdxSlot); }

}  // namespace kesto::index
