#ifndef KESTO_INDEX_LOG_INDEX_H_
#define KESTO_INDEX_LOG_INDEX_H_

// The programs reach the index library through a small shared block: the
// 40-byte key buffer, the 13-byte index file name buffer, the slot number and
// the record number. One routine per index operation reads its arguments from
// that block; one open (and for two files a create) routine per index file
// knows the file's slot and duplicates setting:
//
//   slot  file          duplicates  keys
//      0  KESTO.IDX     on          the log keys (log_keys.h)
//      1  QSL.IDX       off         calls with an outstanding QSL request
//      2  BEAMHEAD.IDX  off         the heading table keys
//      3  SCRATCH.IDX   on          work index of maintenance and reports

#include <cstdint>
#include <string_view>

namespace kesto::index {

inline constexpr int kKeyBufferSize = 40;
inline constexpr int kFileNameBufferSize = 13;
inline constexpr int kMaxLogKeyLength = kKeyBufferSize - 1;

// Every index slot number of the programs is here.
inline constexpr int kKestoIdxSlot = 0;
inline constexpr int kQslIdxSlot = 1;
inline constexpr int kBeamheadIdxSlot = 2;
inline constexpr int kScratchIdxSlot = 3;
// QSL.IDX read for the list of outstanding requests while the logbook keeps
// it open for writing in slot 1.
inline constexpr int kQslListingSlot = 4;
// VANDRELL's own use while it makes a log's files: a new log's KESTO.IDX,
// KESTO.IDX rebuilt from a converted log, SCRATCH.IDX on its way to QSL.IDX.
inline constexpr int kSetupNewLogSlot = 0;
inline constexpr int kSetupRebuildSlot = 1;
inline constexpr int kSetupScratchSlot = 3;

// The shared block of a program (KESTO has one, VANDRELL its own).
struct IndexBuffers {
  char key[kKeyBufferSize];              // key text, one 0 byte, then spaces
  char file_name[kFileNameBufferSize];   // file name, one 0 byte, then spaces
  int16_t slot = 0;                      // slot of the next operation
  int32_t record = 0;                    // record number of add, delete, seek

  IndexBuffers();
};

// Stores `text` left-aligned in the key buffer with one 0 byte and spaces
// after it. A text of more than 39 bytes is cut to 39 (no writer builds one).
void PutKey(IndexBuffers& b, std::string_view text);
// The key text in the buffer, up to its 0 byte.
std::string_view KeyText(const IndexBuffers& b);

// The operations on buffer `b`'s slot with its key and record number.
int AddKey(IndexBuffers& b);         // 1 added, -1 refused
int DeleteKey(IndexBuffers& b);      // 1 removed, -1 not found
int32_t FindKey(IndexBuffers& b);    // record number, -1 none
int32_t SeekKey(IndexBuffers& b);    // record number
int32_t FirstKey(IndexBuffers& b);   // record number, -1 none
int32_t LastKey(IndexBuffers& b);
int32_t NextKey(IndexBuffers& b);
int32_t PrevKey(IndexBuffers& b);
int CloseIndex(IndexBuffers& b);     // 1

// Open and create routines: the file name goes into the name buffer, then the
// file is opened (created) in its slot with its duplicates setting. Callers
// test that a file exists before opening it. Each returns 1.
int OpenKestoIdx(IndexBuffers& b);
int OpenQslIdx(IndexBuffers& b);
int CreateQslIdx(IndexBuffers& b);
int OpenBeamheadIdx(IndexBuffers& b);
int OpenScratchIdx(IndexBuffers& b);
int CreateScratchIdx(IndexBuffers& b);

// KESTO's start-up and shutdown: KESTO.IDX in slot 0 with duplicates on.
int OpenLogIndex(IndexBuffers& b);
int CloseLogIndex(IndexBuffers& b);

}  // namespace kesto::index

#endif  // KESTO_INDEX_LOG_INDEX_H_
