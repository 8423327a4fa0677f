#include "klaven/record_sorter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "klaven/block_memory.h"
#include "klaven/byte_writer.h"
#include "klaven/failure.h"
#include "klaven/line_reader.h"
#include "klaven/radix_sort.h"
#include "klaven/run_format.h"
#include "klaven/run_merger.h"
#include "klaven/sort_item.h"
#include "klaven/work_file.h"

namespace kesto::klaven {
namespace {

// Neighbours of a sorted batch looked at to choose the merge's key width.
constexpr size_t kTieSamples = 1024;

// Records fetched ahead while a run is written out.
constexpr size_t kWriteLookAhead = 8;

// Reading straight into a run's block stops when less than this may be read.
constexpr size_t kMinReadInPlace = 4096;

// The records of one run and their sort items share one block of the
// budget: the records are packed at their own length from the front, the
// items grow from the back, and a run ends when the next record of the
// longest length might not fit. So short lines make long runs (few runs to
// merge) and the budget holds whatever the lengths.
class Batch {
 public:
  Batch(size_t bytes, size_t rec_len, const KeyComparer& keys)
      : bytes_(bytes), rec_len_(rec_len), keys_(keys), memory_(bytes) {
    static_assert(sizeof(SortItem) == kSortItemBytes);
    if (memory_.get() == nullptr)
      Fail(kExitNoMemory, "Major Error! Insufficient memory for sort item.\n");
  }

  // Reads records until the block is full or they take `byte_limit` bytes
  // of it; returns how many.
  size_t Read(LineReader& reader, size_t byte_limit = SIZE_MAX) {
    count_ = 0;
    byte_limit_ = byte_limit;
    size_t used = ReadInPlace(reader);
    // The last stretch of the block, too small to read into safely in bulk:
    // record by record through the reader's buffer.
    LineRecord rec;
    uint8_t* mem = memory_.get();
    while (Fits(used, count_ + 1) && used < byte_limit_ && reader.Next(&rec)) {
      size_t len = rec.text_len + 1;
      // The reader's buffer and the room left for this record (rec_len + 1
      // before the items) both have the copy's slack.
      CopyWithSlack(mem + used, rec.view, len);
      AddItem(used, len, rec.crlf);
      used += len;
    }
    used_ = used;
    return count_;
  }

  // Bytes of the block the records of the batch take.
  size_t used() const { return used_; }

  // The sorted batch as a run that stays in the block.
  MemoryRun AsRun() const { return MemoryRun{memory_.get(), items(), count_}; }

  // The part of the block between the records and their items, free while
  // the batch stays in memory, and its size.
  uint8_t* Gap() const { return memory_.get() + used_; }
  size_t GapBytes() const { return bytes_ - used_ - kSortItemBytes * count_; }

  void Sort() {
    const uint8_t* base = memory_.get();
    const KeyComparer& keys = keys_;
    const int sign = keys.first_sign();
    // Within one bucket the earlier key words are equal: the current one
    // decides, then the whole comparison.
    auto cmp = [base, &keys, sign](const SortItem& x, const SortItem& y, size_t word) {
      if (x.key != y.key) return x.key < y.key ? -sign : sign;
      return keys.CompareAfterKnownEqual(base + x.offset, x.len(), base + y.offset, y.len(),
                                         8 * (word + 1));
    };
    auto next_key = [base, &keys](SortItem* a, size_t n, size_t word) {
      if (word >= keys.KeyWords()) return false;
      for (size_t i = 0; i < n; ++i) a[i].key = keys.KeyWord(base + a[i].offset, a[i].len(), word);
      return true;
    };
    RadixSortByKey(items(), count_, sign < 0, cmp, next_key);
  }

  // The merge's key width for records like those of this sorted batch: the
  // longer keys when more than one in sixteen of a sample of neighbours
  // share their first sixteen key bytes (ties in the merge come about as
  // often, and each costs more than the longer keys do).
  MergeKeys MergeKeysWanted() const {
    const size_t pairs = count_ > 1 ? count_ - 1 : 0;
    const size_t samples = pairs < kTieSamples ? pairs : kTieSamples;
    if (samples == 0) return MergeKeys::kShort;
    const uint8_t* base = memory_.get();
    const SortItem* all = items();
    size_t ties = 0;
    for (size_t k = 0; k < samples; ++k) {
      const SortItem& x = all[k * pairs / samples];
      const SortItem& y = (&x)[1];
      const KeyPrefix a = keys_.Prefix(base + x.offset, x.len());
      const KeyPrefix b = keys_.Prefix(base + y.offset, y.len());
      ties += a.hi == b.hi && a.lo == b.lo;
    }
    return ties * 16 > samples ? MergeKeys::kLong : MergeKeys::kShort;
  }

  // Writes the sorted batch to the intermediate file as a run.
  void WriteRun(ByteWriter& out) const {
    const uint8_t* base = memory_.get();
    const SortItem* all = items();
    RunWriter run(out, rec_len_);
    for (size_t i = 0; i < count_; ++i) {
      // Where a record goes depends on the bytes of the one before, so its
      // load would wait for theirs: the records a few places on are fetched
      // meanwhile.
      if (i + kWriteLookAhead < count_) __builtin_prefetch(base + all[i + kWriteLookAhead].offset);
      const SortItem& it = all[i];
      run.Put(base + it.offset, it.len() - 1, it.crlf());
    }
  }

  void Write(ByteWriter& out) const {
    const uint8_t* base = memory_.get();
    const SortItem* all = items();
    for (size_t i = 0; i < count_; ++i) {
      const SortItem& it = all[i];
      out.PutRecord(base + it.offset, it.len() - 1, it.crlf());
    }
  }

  void Release() { memory_.Free(); }

 private:
  bool Fits(size_t used, size_t items) const { return RunHasRoom(bytes_, used, items, rec_len_); }

  void AddItem(size_t at, size_t len, bool crlf) {
    ++count_;
    items()[0] = SortItem{keys_.KeyWord(memory_.get() + at, len, 0), static_cast<uint32_t>(at),
                          static_cast<uint32_t>(len) | (crlf ? kCrLfBit : 0)};
  }

  // Reads the stream straight into the block and splits the lines where they
  // lie (a CR LF line end keeps its place: the CR becomes the record's LF and
  // the LF after it is left unused). The items grow from the back towards
  // the bytes not yet split, so each read is limited to what can never be
  // overwritten: after it, even if every byte ended a line, the items would
  // stop short of the bytes. Stops when that room gets small or the block
  // is full, giving the bytes not split back to the reader. Returns the
  // bytes of the block taken.
  size_t ReadInPlace(LineReader& reader) {
    uint8_t* mem = memory_.get();
    const size_t max_bytes = reader.max_record_bytes();
    // Never more than the reader can take back beside a part line.
    const size_t max_read = reader.capacity() - max_bytes;
    size_t used = 0;
    size_t end = 0;  // the bytes [used, end) are read but not yet split
    for (;;) {
      while (Fits(used, count_ + 1) && used < byte_limit_) {
        uint8_t* start = mem + used;
        const size_t avail = end - used;
        uint8_t* lf = FindLineFeed(start, avail < max_bytes ? avail : max_bytes);
        if (lf == nullptr) {
          if (avail >= max_bytes) reader.TooLong();
          break;
        }
        size_t n = static_cast<size_t>(lf - start);
        const size_t raw = n + 1;
        const bool crlf = n > 0 && lf[-1] == '\r';
        if (crlf) start[--n] = '\n';
        if (n > rec_len_) reader.TooLong();
        reader.CountRecord();
        AddItem(used, n + 1, crlf);
        used += raw;
      }
      if (!Fits(used, count_ + 1) || used >= byte_limit_) break;
      // 17 bytes per byte read: the byte itself and an item of 16.
      const size_t limit =
          (bytes_ - kSortItemBytes * count_ + kSortItemBytes * used) / (kSortItemBytes + 1);
      size_t room = limit > end ? limit - end : 0;
      if (room > max_read) room = max_read;
      // Past the byte limit by less than a line at most.
      if (byte_limit_ - used < room) room = byte_limit_ - used;
      if (room < kMinReadInPlace) break;
      const size_t got = reader.Pull(mem + end, room);
      if (got == 0) break;  // the end of the input: the reader settles a last line
      end += got;
    }
    reader.PutBack(mem + used, end - used);
    return used;
  }
  SortItem* items() const { return reinterpret_cast<SortItem*>(memory_.get() + bytes_) - count_; }

  size_t bytes_;
  size_t rec_len_;
  const KeyComparer& keys_;
  BlockMemory memory_;
  size_t count_ = 0;
  size_t used_ = 0;
  size_t byte_limit_ = SIZE_MAX;
};

// The block of a run, taken from the budget.
size_t TakeRunBytes(MemoryBudget& budget, size_t rec_len) {
  const size_t bytes = RunBytes(budget.free(), rec_len);
  if (!RunHasRoom(bytes, 0, 1, rec_len) || !budget.Take(bytes))
    Fail(kExitNoMemory, "Major Error! Insufficient memory for Sort Array.\n");
  return bytes;
}

// The bytes each batch after the first may take so that the rest of an
// input of known size (a regular file) is shared evenly among as few
// batches as can hold it, given that the first took `first_bytes`. No
// limit when the size is not known.
size_t LaterBatchLimit(int fd, size_t first_bytes, size_t rec_len) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || first_bytes == 0) return SIZE_MAX;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size <= first_bytes) return SIZE_MAX;
  const uint64_t left = size - first_bytes;
  const uint64_t batches = (left + first_bytes - 1) / first_bytes;
  // A line's room over the even share, so that what the estimate misses
  // does not make a batch of its own.
  const uint64_t limit = (left + batches - 1) / batches + rec_len + 2;
  return limit < first_bytes ? static_cast<size_t>(limit) : SIZE_MAX;
}

void CloseInput(const SortJob& job) {
  if (job.close_input) close(job.input_fd);
}

}  // namespace

uint64_t SortRecords(const SortJob& job) {
  const Reporter& report = *job.reporter;
  MemoryBudget& budget = *job.budget;
  const size_t records_per_run = RecordsPerRunOf(job.rec_len + 1, job.rec_len, budget.free());
  const size_t run_bytes = TakeRunBytes(budget, job.rec_len);

  std::vector<uint8_t> in_buf = OrOutOfMemory(
      kExitUsage, "Insufficient memory for input buffer!\n",
      [&] { return std::vector<uint8_t>(ReaderBufferSize(job.rec_len) + kCopySlack); });
  LineReader reader(in_buf.data(), in_buf.size() - kCopySlack, job.rec_len, job.input_fd,
                    Failure{kExitInputIo, "I/O error on input file"});
  Batch batch(run_bytes, job.rec_len, *job.keys);
  report.Info("Max records per run = %d\n", static_cast<int>(records_per_run));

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
  // When the input's size is known, the batches after the first share what
  // is left evenly, so the last one is about as large as the others; it
  // stays in its block for the merge, the runs of the file reading through
  // the free middle of that block.
  const size_t batch_limit = LaterBatchLimit(job.input_fd, batch.used(), job.rec_len);
  std::vector<RunInfo> runs;
  bool last_in_memory = false;
  size_t share = 0;
  MergeKeys width = MergeKeys::kShort;
  {
    ByteWriter work(work_fd, kStreamBuffer, kExitIntermediateIo, "I/O error on intermediate file");
    while (count > 0) {
      report.Verbose("\tSorting\n");
      batch.Sort();
      if (runs.empty()) width = batch.MergeKeysWanted();
      report.Verbose("\tWriting\n");
      if (!runs.empty() && reader.AtEnd()) {
        share = MergeShare(run_bytes, job.rec_len, runs.size() + 1);
        if (runs.size() * share + kCopySlack <= batch.GapBytes()) {
          // The progress as if the run went to the file and the next batch
          // were read: it is the last, and the merge writes it.
          last_in_memory = true;
          report.Verbose("    Run # %d\n", static_cast<int>(runs.size() + 2));
          report.Verbose("\tReading\n");
          break;
        }
      }
      uint64_t start = work.position();
      batch.WriteRun(work);
      OrOutOfMemory(kExitNoMemory, "Insufficient memory for Run Entry!\n", [&] {
        runs.push_back(RunInfo{start, work.position(), count});
      });
      report.Verbose("    Run # %d\n", static_cast<int>(runs.size() + 1));
      report.Verbose("\tReading\n");
      count = batch.Read(reader, batch_limit);
      total_read += count;
    }
    work.Flush();
  }
  report.Info("Total records read = %ld\n", static_cast<long>(total_read));
  CloseInput(job);

  // The runs are read back through the descriptor that wrote them: the name
  // is never opened again, so nothing put in its place can be read instead.
  int out_fd = job.output->Create();
  report.Verbose("\tWriting\n");
  // The last batch merges from its block, the file runs reading through the
  // block's free middle; else the block gives way to the merge's buffers.
  const MemoryRun last = batch.AsRun();
  uint8_t* buffers = nullptr;
  if (last_in_memory) {
    buffers = batch.Gap();
  } else {
    batch.Release();
    budget.Give(run_bytes);
    share = MergeShare(run_bytes, job.rec_len, runs.size());
    budget.Take(runs.size() * share);
  }
  ByteWriter out(out_fd, kStreamBuffer, kExitOutputIo, "I/O error on output file");
  const uint64_t written = MergeRuns(work_fd, runs, job.rec_len, *job.keys, share, out, width,
                                     buffers, last_in_memory ? &last : nullptr);
  out.Flush();
  if (close(work_fd) != 0) FailWithErrno(kExitIntermediateIo, "I/O error on intermediate file");
  job.output->Commit();
  RemoveWorkFile(WorkFile::kIntermediate);
  return written;
}

}  // namespace kesto::klaven
