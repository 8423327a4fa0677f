/*
 * Sorts an input of any length within a memory budget. The budget fixes how many records one batch
 * holds, and the same batch is then filled, sorted and written for run after run. Input that ends
 * within the first batch goes straight to the output; longer input passes through an intermediate
 * file, whose runs MergeRuns joins. In both cases the input is read to its end and closed before
 * the output is created, and Commit comes only after the last flush.
 */
#include "klaven/record_sorter.h"

#include <unistd.h>

#include <memory>
#include <new>
#include <vector>

#include "klaven/byte_writer.h"
#include "klaven/failure.h"
#include "klaven/line_reader.h"
#include "klaven/quick_sort.h"
#include "klaven/run_merger.h"
#include "klaven/work_file.h"

namespace kesto::klaven {
namespace {

constexpr uint32_t kCrLfBit = 0x80000000u;

// A record of the batch: where its view lies in the batch memory, and the
// prefix of its first key field for quick comparisons.
struct SortItem {
  KeyPrefix prefix;
  uint32_t offset;
  uint32_t len_and_crlf;  // view length; top bit: the line ended with CR LF

  // A CR LF record with a view length of 5 is stored as 0x80000005; the mask gives back 5.
  size_t len() const { return len_and_crlf & ~kCrLfBit; }
  bool crlf() const { return (len_and_crlf & kCrLfBit) != 0; }
};

// Holds the records of one run: their bytes back to back in memory_, and an array of items that
// point into it. Read starts again at offset 0, so a run must be written before the next Read.
// Only a reference to the comparer is kept, so the comparer must outlive the batch.
class Batch {
 public:
  Batch(size_t n, size_t rec_len, const KeyComparer& keys) : n_(n), keys_(keys) {
    items_.reset(new (std::nothrow) SortItem[n]);
    if (!items_) Fail(kExitNoMemory, "Major Error! Insufficient memory for Sort Array.\n");
    memory_.reset(new (std::nothrow) uint8_t[n * (rec_len + 2)]);
    if (!memory_) Fail(kExitNoMemory, "Major Error! Insufficient memory for sort item.\n");
  }

  // Reads up to N records; returns how many.
  size_t Read(LineReader& reader) {
    size_t used = 0;
    count_ = 0;
    LineRecord rec;
    uint8_t* mem = memory_.get();
    // The count is tested first: with the batch full, Next would take a record that has no place
    // to go.
    while (count_ < n_ && reader.Next(&rec)) {
      // The view is the text and one line-end byte, so an empty line takes 1 byte, and rec_len
      // bytes of text take rec_len + 1 of the rec_len + 2 reserved.
      size_t len = rec.text_len + 1;
      std::memcpy(mem + used, rec.view, len);
      items_[count_] = SortItem{keys_.Prefix(mem + used, len), static_cast<uint32_t>(used),
                                static_cast<uint32_t>(len) | (rec.crlf ? kCrLfBit : 0)};
      used += len;
      ++count_;
    }
    return count_;
  }

  // Only the items trade places; the bytes stay put, so the offsets remain valid. QuickSort is
  // unstable, so records that compare equal may come out in either order.
  void Sort() {
    const uint8_t* base = memory_.get();
    const KeyComparer& keys = keys_;
    QuickSort(items_.get(), count_, [base, &keys](const SortItem& x, const SortItem& y) {
      return keys.Compare(base + x.offset, x.len(), x.prefix, base + y.offset, y.len(), y.prefix);
    });
  }

  void Write(ByteWriter& out) const {
    const uint8_t* base = memory_.get();
    for (size_t i = 0; i < count_; ++i) {
      const SortItem& it = items_[i];
      // The stored length counts the line-end byte, so 1 is taken off to get the text length.
      out.PutRecord(base + it.offset, it.len() - 1, it.crlf());
    }
  }

  void Release() {
    items_.reset();
    memory_.reset();
  }

 private:
  size_t n_;
  const KeyComparer& keys_;
  std::unique_ptr<SortItem[]> items_;
  std::unique_ptr<uint8_t[]> memory_;
  size_t count_ = 0;
};

// N from the free memory, then as many record buffers as fit while keeping
// rec_len + 4098 bytes free.
size_t TakeRecordsPerRun(MemoryBudget& budget, size_t rec_len) {
  size_t n = RecordsPerRun(budget.free(), rec_len);
  if (n == 0 || !budget.Take(n * sizeof(SortItem))) {
    Fail(kExitNoMemory, "Major Error! Insufficient memory for Sort Array.\n");
  }
  size_t keep = rec_len + 4098;
  // With rec_len 258, keep is 4356 and a record buffer is 260 bytes: 30356 bytes free give 26000 /
  // 260 = 100 records. The test before the subtraction stops the unsigned difference from wrapping
  // to a huge count.
  size_t fit = budget.free() > keep ? (budget.free() - keep) / (rec_len + 2) : 0;
  if (fit < n) n = fit;
  if (n == 0) Fail(kExitNoMemory, "Major Error! Insufficient memory for sort item.\n");
  budget.Take(n * (rec_len + 2));
  return n;
}

void CloseInput(const SortJob& job) {
  if (job.close_input) close(job.input_fd);
}

}  // namespace

uint64_t SortRecords(const SortJob& job) {
  const Reporter& report = *job.reporter;
  MemoryBudget& budget = *job.budget;
  size_t n = TakeRecordsPerRun(budget, job.rec_len);
  report.Info("Max records per run = %d\n", static_cast<int>(n));

  std::vector<uint8_t> in_buf =
      OrOutOfMemory(kExitUsage, "Insufficient memory for input buffer!\n",
                    [&] { return std::vector<uint8_t>(ReaderBufferSize(job.rec_len)); });
  LineReader reader(in_buf.data(), in_buf.size(), job.rec_len, job.input_fd,
                    Failure{kExitInputIo, "I/O error on input file"});
  Batch batch(n, job.rec_len, *job.keys);

  report.Verbose(" Run # %d\n", 1);
  report.Verbose("\tReading\n");
  size_t count = batch.Read(reader);
  uint64_t total_read = count;

  if (reader.AtEnd()) {
    report.Info("Total records read = %ld\n", static_cast<long>(total_read));
    CloseInput(job);
    int out_fd = job.output->Create();
    report.Verbose("\tSorting\n");
    batch.Sort();
    report.Verbose("\tWriting\n");
    ByteWriter out(out_fd, kStreamBuffer, kExitOutputIo, "I/O error on output file");
    batch.Write(out);
    out.Flush();
    job.output->Commit();
    return count;
  }

  int work_fd = CreateWorkFile(job.work_dir, "SORT.$$$", WorkFile::kIntermediate,
                               kExitCreateIntermediate, "I can't create sort intermediate file: ")
                    .fd;
  std::vector<RunInfo> runs;
  {
    ByteWriter work(work_fd, kStreamBuffer, kExitIntermediateIo, "I/O error on intermediate file");
    // A read that brings no records ends the loop, so each stored run holds at least one.
    while (count > 0) {
      report.Verbose("\tSorting\n");
      batch.Sort();
      report.Verbose("\tWriting\n");
      // Nothing but batches is written here, so each run starts where the one before it ended.
      uint64_t start = work.position();
      batch.Write(work);
      OrOutOfMemory(kExitNoMemory, "Insufficient memory for Run Entry!\n", [&] {
        runs.push_back(RunInfo{start, work.position(), count});
      });
      // Names the run about to be read: with one run stored, this prints 2.
      report.Verbose("    Run # %d\n", static_cast<int>(runs.size() + 1));
      report.Verbose("\tReading\n");
      count = batch.Read(reader);
      total_read += count;
    }
    // The merge reads through work_fd, so bytes still buffered here would be missing from the
    // runs.
    work.Flush();
  }
  report.Info("Total records read = %ld\n", static_cast<long>(total_read));
  CloseInput(job);
  // The batch memory goes first, because the merge needs a block of its own with share bytes for
  // each run.
  batch.Release();
  budget.Give(n * (job.rec_len + 2));

  // The runs are read back through the descriptor that wrote them: the name
  // is never opened again, so nothing put in its place can be read instead.
  int out_fd = job.output->Create();
  size_t share = MergeShare(n, job.rec_len, runs.size());
  budget.Take(runs.size() * share);
  report.Verbose("\tWriting\n");
  ByteWriter out(out_fd, kStreamBuffer, kExitOutputIo, "I/O error on output file");
  uint64_t written = MergeRuns(work_fd, runs, job.rec_len, *job.keys, share, out);
  out.Flush();
  // Done before Commit, so a failure here ends the program while an in-place output is still only
  // a temporary.
  if (close(work_fd) != 0) FailWithErrno(kExitIntermediateIo, "I/O error on intermediate file");
  job.output->Commit();
  RemoveWorkFile(WorkFile::kIntermediate);
  return written;
}

}  // namespace kesto::klaven
