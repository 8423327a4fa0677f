#ifndef KESTO_LOGDATA_LOG_COMPANION_H_
#define KESTO_LOGDATA_LOG_COMPANION_H_

// The companion file KESTO.ADX: what a contact carries that its 200-byte
// record has no place for (the ADIF fields of an import that map to nothing,
// a grid square, a confirmation's dates, a DXCC entity chosen for it).
//
// Only the programs that know it read it: a log without one opens as it
// always did, and a reader of KESTO.DAT alone sees nothing different.
//
// The file
// ========
//
// All integers are little-endian. A 16-byte header, then entries, appended
// one after the other:
//
//   offset  size  meaning
//        0     8  "KESTOADX"
//        8     4  version, 1
//       12     4  0
//
// Entry (the fields of one contact):
//
//   offset  size  meaning
//        0     4  S, the entry's size after these 4 bytes (checksum included);
//                 22 to kMaxCompanionEntry
//        4     4  the contact's record number in KESTO.DAT (2 to 2^26)
//        8    12  stamp: the record's bytes 186 to 197 as stored (its Time
//                 and Date fields)
//       20     2  N, the number of fields
//       22     .  N fields, each: 1 byte name length n (1 to 64), the name in
//                 upper-case printable ASCII (no blank, ":", "<", ">", ","),
//                 4 bytes value length v, the value's v bytes exactly as read
//    4+S-4     4  CRC-32C (Castagnoli, as iSCSI's) of bytes 4 to 4+S-4
//
// The latest entry for a record number is the contact's whole set of fields;
// an entry without fields clears it. An entry counts only while its stamp is
// the record's own: a number that a cut-off add left behind and a later
// contact took again does not inherit fields that are not its own. A writer
// that changes a contact's date or time carries its fields to the new stamp
// (CarryCompanionFields).
//
// Appending is the commit: an entry is complete when its checksum is. A kill
// in the middle of an append leaves a torn last entry (running past the end
// of the file, or with a wrong checksum and nothing after it; no whole entry
// can follow it); readers stop before it and the next writer cuts it off
// before appending. A wrong entry with more after it is damage: readers use the entries before it,
// writers refuse, `idxtool check KESTO.ADX` names the byte.
//
// Whole-file writers (maintenance, which renumbers, and the import's one-step
// path) write the file as KESTOADX.DDD beside it, and it is put in place with
// the log's other files through the intent file (log_replacement.h).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/log_record.h"

namespace kesto::logdata {

inline constexpr std::string_view kCompanionFileName = "KESTO.ADX";
inline constexpr std::string_view kCompanionWorkName = "KESTOADX.DDD";
inline constexpr std::size_t kCompanionHeaderSize = 16;
// An entry's size S without fields (record, stamp, count, checksum), and at
// most.
inline constexpr std::size_t kMinCompanionEntry = 22;
inline constexpr std::size_t kMaxCompanionEntry = 1 << 20;
inline constexpr std::size_t kMaxCompanionName = 64;
// Readers keep an array by record number: a larger number is damage (a log
// of that many contacts would be 13 GB).
inline constexpr std::int32_t kMaxCompanionRecord = 1 << 26;

struct CompanionField {
  std::string_view name;
  std::string_view value;
};
using CompanionFields = std::vector<CompanionField>;

// The 12 stamp bytes of a record as stored.
using CompanionStamp = std::array<std::uint8_t, 12>;
CompanionStamp StampOf(const LogRecord& stored);

// True when `name` may name a companion field (upper-case as stored).
bool IsCompanionName(std::string_view name);

// CRC-32C; the processor's instruction where there is one (readers check
// every entry of files of hundreds of megabytes).
std::uint32_t Crc32c(const void* data, std::size_t size);

// The 16 header bytes.
std::string CompanionHeader();
// Appends one entry. REQUIRES: every name IsCompanionName.
void AppendCompanionEntry(std::string& out, std::int32_t record, const CompanionStamp& stamp,
                          const CompanionFields& fields);
// The fields' bytes as an entry stores them.
void AppendCompanionFields(std::string& out, const CompanionFields& fields);
// The same with the fields' bytes as stored (Companion::FindRaw), for
// copying an entry under a new number.
void AppendCompanionEntryRaw(std::string& out, std::int32_t record, const CompanionStamp& stamp,
                             std::string_view fields, std::uint16_t count);

// A walk over the entries of a file image.
class CompanionScanner {
 public:
  explicit CompanionScanner(std::string_view image);
  // The next valid entry; false at the end, at a torn tail or at damage.
  struct Entry {
    std::size_t offset = 0;
    std::int32_t record = 0;
    CompanionStamp stamp{};
    std::string_view fields;  // the N fields' bytes
    std::uint16_t count = 0;
  };
  bool Next(Entry& entry);
  // After Next() returned false:
  bool damaged() const { return !fault_.empty(); }
  const std::string& fault() const { return fault_; }  // with the byte offset
  std::size_t valid_end() const { return pos_; }       // where a writer appends
  bool torn() const { return torn_; }

 private:
  std::string_view image_;
  std::size_t pos_ = 0;
  std::string fault_;
  bool torn_ = false;
};

// Decodes the fields of an entry (views into the image).
CompanionFields FieldsOf(const CompanionScanner::Entry& entry);

// KESTO.ADX of the current directory, mapped, with the latest entry of each
// record found.
class Companion {
 public:
  Companion() = default;
  ~Companion();
  Companion(const Companion&) = delete;
  Companion& operator=(const Companion&) = delete;

  // Maps KESTO.ADX (any case). No file: an empty companion, true. False with
  // `error` on a file that is not one or is damaged (the entries before the
  // damage are still there to read).
  bool Load(std::string& error);
  bool exists() const { return exists_; }
  bool damaged() const { return damaged_; }

  // The fields of contact `record` whose stored image is `stored`; empty
  // when it has none (or the entry's stamp is not the record's).
  CompanionFields Find(std::int32_t record, const LogRecord& stored) const;
  // The bytes of those fields as stored and their count (for copying).
  bool FindRaw(std::int32_t record, const LogRecord& stored, std::string_view& fields,
               std::uint16_t& count) const;
  // True when some entry (whatever its stamp) names `record`.
  bool HasEntry(std::int32_t record) const {
    return record >= 0 && static_cast<std::size_t>(record) < latest_.size() &&
           latest_[static_cast<std::size_t>(record)] != 0;
  }
  // The highest record number an entry names (0: none).
  std::int32_t LastRecord() const {
    return latest_.empty() ? 0 : static_cast<std::int32_t>(latest_.size() - 1);
  }
  // Where a writer appends (a torn tail cut off).
  std::size_t valid_end() const { return valid_end_; }
  // The header and the valid entries as stored (empty when there is no
  // file), for a writer that makes the file anew.
  std::string_view valid_bytes() const {
    return {reinterpret_cast<const char*>(data_), data_ ? valid_end_ : 0};
  }
  std::int64_t entries() const { return entries_; }

 private:
  void Unmap();
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool exists_ = false;
  bool damaged_ = false;
  std::size_t valid_end_ = 0;
  std::int64_t entries_ = 0;
  std::vector<std::uint64_t> latest_;  // record -> entry offset + 1 (0: none)
};

// Appends `entries` (made by AppendCompanionEntry) to KESTO.ADX, creating it
// with its header, after cutting off a torn tail (found by walking the
// entries' sizes and checking the last one's checksum). Refuses a file that
// is not a companion. Not fsynced: like
// the log's own appends, it survives a kill; a power cut may cost the last
// entries.
bool AppendToCompanion(std::string_view entries, std::string& error);

// For a writer that takes contacts `first` and after off the log again (an
// add undone): their fields are cleared (entries without fields), so a
// contact that takes one of the numbers later inherits nothing.
bool ClearCompanionFrom(std::int32_t first, std::string& error);

// For a writer that changes contact `record` from `old_stored` to
// `new_stored` (disk images): when the change alters the stamp (its date or
// time), the contact's fields are appended again under the new stamp, so
// they stay its own. Nothing to do without a companion or without fields.
bool CarryCompanionFields(std::int32_t record, const LogRecord& old_stored,
                          const LogRecord& new_stored, std::string& error);

// Writes the image given in `parts` (header and entries, one after the
// other) whole as KESTOADX.DDD, fsynced, for a replacement of the log's files.
bool WriteCompanionWorkFile(std::span<const std::string_view> parts, std::string& error);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_LOG_COMPANION_H_
