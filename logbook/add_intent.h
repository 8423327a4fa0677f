#ifndef KESTO_LOGBOOK_ADD_INTENT_H_
#define KESTO_LOGBOOK_ADD_INTENT_H_

// The add intent KESTO.ADD
// ========================
//
// An add of contacts writes their records, then their keys in KESTO.IDX and
// QSL.IDX, then the counters in KESTO.QSL. Before the first record is
// written the intent below is put in KESTO.ADD; after the counters it is
// marked done. While it says "adding", a kill may have come anywhere in
// between, and the next open of the log finishes the keys and counters of
// the records from `first_record` on; when it says "undo" (an add whose
// write failed and could not be undone at once) the next open cuts those
// records off instead. Either way the log is as if the add had been whole
// or had never begun.
//
// One record of 540 bytes, integers little-endian:
//
//   offset  size  meaning
//   ------  ----  ----------------------------------------------------------
//        0     8  "KESTOADD"
//        8     1  state: 0 done, 1 adding, 2 undo
//        9     3  zero
//       12     4  first_record: number of the first record of the add
//       16     8  log_length: KESTO.DAT's length in bytes before the add
//       24   512  counters: KESTO.QSL record 1 before the add
//      536     4  FNV-1a (32 bit) of bytes 0-535
//
// A file of another length, another tag or state, a wrong check sum, or
// (adding, undo) a log_length that is not whole records of at least the
// control record or a first_record other than log_length / 200 + 1 is
// damaged. An empty file is a
// done intent (the file is made before its first use).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "logbook/qsl_stats_file.h"

namespace kesto::logbook {

inline constexpr std::size_t kAddIntentLength = 540;

struct AddIntent {
  enum class State : std::uint8_t { kDone = 0, kAdding = 1, kUndo = 2 };
  State state = State::kDone;
  std::int32_t first_record = 0;
  std::int64_t log_length = 0;
  QslCounters counters{};
};

std::array<std::uint8_t, kAddIntentLength> EncodeAddIntent(const AddIntent& intent);
// The intent in `bytes` (the whole file); nothing, with *why, when damaged.
std::optional<AddIntent> DecodeAddIntent(std::span<const std::uint8_t> bytes, std::string* why);

}  // namespace kesto::logbook

#endif  // KESTO_LOGBOOK_ADD_INTENT_H_
