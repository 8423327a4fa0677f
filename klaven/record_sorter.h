#ifndef KESTO_KLAVEN_RECORD_SORTER_H_
#define KESTO_KLAVEN_RECORD_SORTER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "klaven/key_fields.h"
#include "klaven/memory_budget.h"
#include "klaven/output_target.h"
#include "klaven/reporter.h"

namespace kesto::klaven {

// One sort from an input stream to an output.
struct SortJob {
  int input_fd;      // read sequentially; closed before the output is created
  bool close_input;  // false for standard input
  size_t rec_len;
  const KeyComparer* keys;
  std::string work_dir;  // where the intermediate file SORT.$$$.* goes
  OutputTarget* output;
  const Reporter* reporter;
  MemoryBudget* budget;
};

// Reads batches of records into one block of the budget (packed at their own
// length, so a batch holds as many as fit). When the
// first batch holds the whole input it is sorted and written directly;
// otherwise each batch is sorted and appended to the intermediate file as a
// run, and the runs are merged into the output. Prints the counts and
// progress lines. Returns the number of records written.
uint64_t SortRecords(const SortJob& job);

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_RECORD_SORTER_H_
