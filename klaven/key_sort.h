#ifndef KESTO_KLAVEN_KEY_SORT_H_
#define KESTO_KLAVEN_KEY_SORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "klaven/key_fields.h"
#include "klaven/memory_budget.h"
#include "klaven/output_target.h"
#include "klaven/reporter.h"

namespace kesto::klaven {

// Key file SORT.K$$.* (a work file): one text line per input record,
//
//   offset | size  | meaning
//   0      | W     | byte offset of the record in the input, W decimal digits,
//          |       | leading zeros; W = 7, or more when the input is larger
//          |       | than 9,999,999 bytes
//   W      | 1     | '|'
//   W + 1  | L1    | text of key field 1, at most L1 characters; a field cut
//          |       | short by the record's end is padded with NUL bytes to L1
//          |       | so that the fields after it keep their columns
//   ...    | ...   | the further fields in turn; the last one is not padded
//   end    | 1     | '\n'
//
// The key file is sorted on the fields at their new columns, and the records
// are then copied from the input in the order of the sorted key lines.

// Digits of the offsets for an input of `input_size` bytes.
size_t OffsetWidth(uint64_t input_size);

// The fields of `fields` moved to consecutive columns after the offset and
// the '|' of a key line.
std::vector<KeyField> KeyFileFields(const std::vector<KeyField>& fields, size_t width);

struct KeySortJob {
  int input_fd;  // the input file; stays open for pass 2
  uint64_t input_size;
  size_t rec_len;
  std::vector<KeyField> fields;
  std::string work_dir;
  OutputTarget* output;
  const Reporter* reporter;
  MemoryBudget* budget;
};

// Runs the key sort; returns the number of key lines written by the sort.
uint64_t KeySort(const KeySortJob& job);

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_KEY_SORT_H_
