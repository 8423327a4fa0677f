#ifndef KESTO_INDEX_LOG_KEYS_H_
#define KESTO_INDEX_LOG_KEYS_H_

// The keys of the log index KESTO.IDX, each with the record's number in
// KESTO.DAT as its data:
//
//   family             key text                            built
//   name               "!" + upper-cased Name              Name not empty
//   name end marker    "!" + nine "z", number 99999999     by maintenance only
//   location           "#" + upper-cased Qth               Qth not empty
//   location end mark  "#" + twelve "z", number 99999999   by maintenance only
//   call sign          Call without trailing spaces        always
//
// "!" (33) < "#" (35) < digits and letters, so the index reads: names, the
// name end marker, locations, the location end marker, calls. The two writers
// build the keys slightly differently:
//
//   key   add form, from the record in memory   maintenance, from the stored image
//   call  all of Call, trailing spaces removed  Call up to its 0 byte when that
//                                               lies in the first 10 bytes, else
//                                               its first 9 characters
//   name  "!" + first 9 characters, trailing    "!" + text up to its 0 byte, at
//         spaces removed; when Name does not    most 9 characters; when the first
//         begin with a space                    character is a letter A to Z
//   QTH   "#" + first 9 characters, likewise    "#" + text up to its 0 byte, at
//                                               most 12; likewise
//
// Upper-casing turns a to z into A to Z and leaves every other byte alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/log_index.h"
#include "logdata/log_record.h"

namespace kesto::index {

inline constexpr char kNameEndMarker[] = "!zzzzzzzzz";
inline constexpr char kQthEndMarker[] = "#zzzzzzzzzzzz";
inline constexpr int32_t kEndMarkerRecord = 99999999;

struct LogKeys {
  std::string call;
  std::optional<std::string> name;  // with its "!"
  std::optional<std::string> qth;   // with its "#"
};

// The add form's keys of the current record (memory form).
LogKeys AddFormKeys(const logdata::LogRecord& current);
// The maintenance run's keys of a record as stored in KESTO.DAT.
LogKeys MaintenanceKeys(const logdata::LogRecord& stored);

// The call key maintenance gives a call: the whole call up to nine
// characters, the first nine of a longer one ("VP2E/DL1ABC" -> "VP2E/DL1A").
std::string MaintenanceCallKey(std::string_view call);
// The keys under which the contacts of `call` (upper-cased, trimmed) stand in
// the index: the whole call, as the add form adds it, and for a call of ten
// or more characters also maintenance's nine-character key, which other long
// calls may share (a hit there is to be checked against the stored call).
std::vector<std::string> CallLookupKeys(std::string_view call);

// Adds `keys` with `record` through the shared block's slot: the call key,
// then the name and the location key when there are any. Returns how many
// were added.
int AddLogKeys(IndexBuffers& b, const LogKeys& keys, int32_t record);
// Adds the two end markers (maintenance, after all records).
void AddEndMarkers(IndexBuffers& b);

}  // namespace kesto::index

#endif  // KESTO_INDEX_LOG_KEYS_H_
