#include "klaven/key_sort.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "klaven/byte_writer.h"
#include "klaven/failure.h"
#include "klaven/line_reader.h"
#include "klaven/record_sorter.h"
#include "klaven/work_file.h"

namespace kesto::klaven {
namespace {

// A key line: the record's offset, '|', the key fields, a NUL and '\n'. The
// NUL keeps a key that ends in CR from being read back as a line ending in
// CR LF (its CR lost), and sorts as the end of a shorter key does.
size_t KeyLineLength(const std::vector<KeyField>& fields, size_t width) {
  size_t n = width + 2;
  for (const KeyField& f : fields) n += f.length;
  return n;
}

// Pass 1: one key line per input record into a new key file; returns its
// descriptor, positioned at its start.
int WriteKeyFile(const KeySortJob& job, size_t width) {
  int key_fd = CreateWorkFile(job.work_dir, "SORT.K$$", WorkFile::kKeyFile, kExitCreateKeyFile,
                              "I can't create key file: ")
                   .fd;
  size_t line_len = KeyLineLength(job.fields, width);
  if (!job.budget->Take(line_len + 1)) {
    Fail(kExitKeyBuffer, "Insufficient memory for Key file buffer.\n");
  }
  std::vector<uint8_t> line(line_len + 1);
  std::vector<uint8_t> in_buf =
      OrOutOfMemory(kExitUsage, "Insufficient memory for input buffer!\n",
                    [&] { return std::vector<uint8_t>(ReaderBufferSize(job.rec_len) + kCopySlack); });
  LineReader reader(in_buf.data(), in_buf.size() - kCopySlack, job.rec_len, job.input_fd,
                    Failure{kExitInputIo, "I/O error on input file"});
  {
    ByteWriter keys(key_fd, kStreamBuffer, kExitOutputIo, "I/O error on key file");
    uint64_t limit = 1;
    for (size_t i = 0; i < width; ++i) limit *= 10;
    LineRecord rec;
    while (reader.Next(&rec)) {
      if (rec.offset >= limit) {
        errno = EFBIG;  // the input grew beyond its size at the start
        FailWithErrno(kExitInputIo, "I/O error on input file");
      }
      uint64_t v = rec.offset;
      for (size_t i = width; i-- > 0;) {
        line[i] = static_cast<uint8_t>('0' + v % 10);
        v /= 10;
      }
      line[width] = '|';
      size_t pos = width + 1;
      for (size_t k = 0; k < job.fields.size(); ++k) {
        const KeyField& f = job.fields[k];
        size_t n = 0;
        if (f.start < rec.text_len) n = std::min(f.length, rec.text_len - f.start);
        std::memcpy(line.data() + pos, rec.view + f.start, n);
        pos += n;
        if (k + 1 < job.fields.size() && n < f.length) {
          std::memset(line.data() + pos, 0, f.length - n);
          pos += f.length - n;
        }
      }
      line[pos++] = '\0';
      line[pos++] = '\n';
      keys.Put(line.data(), pos);
    }
    keys.Flush();
  }
  if (lseek(key_fd, 0, SEEK_SET) != 0) Fail(kExitKeySort, "Major system failure!!\n");
  job.budget->Give(line_len + 1);
  return key_fd;
}

// Pass 2: the records in the order of the sorted key file `key_fd`.
void CopyInKeyOrder(const KeySortJob& job, size_t width, int key_fd) {
  int out_fd = job.output->Create(/*with_error_text=*/false);
  size_t line_len = KeyLineLength(job.fields, width);
  // Pass 2 has a buffer for the sorted key lines and one for a record.
  std::vector<uint8_t> key_buf = OrOutOfMemory(kExitNoMemory, "Insufficient memory: 3\n", [&] {
    return std::vector<uint8_t>(ReaderBufferSize(line_len) + kCopySlack);
  });
  LineReader keys(key_buf.data(), key_buf.size() - kCopySlack, line_len, key_fd,
                  Failure{kExitOutputIo, "I/O error on key file"});
  std::vector<uint8_t> record = OrOutOfMemory(kExitNoMemory, "Insufficient memory: 4\n", [&] {
    return std::vector<uint8_t>(job.rec_len + 2);
  });
  ByteWriter out(out_fd, kStreamBuffer, kExitOutputIo, "I/O error on output file.");
  LineRecord key;
  while (keys.Next(&key)) {
    uint64_t offset = 0;
    bool digits = key.text_len > width;
    for (size_t i = 0; digits && i < width; ++i) {
      uint8_t c = key.view[i];
      if (c < '0' || c > '9') digits = false;
      offset = offset * 10 + (c - '0');
    }
    if (!digits) {
      errno = EIO;
      FailWithErrno(kExitOutputIo, "I/O error on key file");
    }
    ssize_t got;
    do {
      got = pread(job.input_fd, record.data(), record.size(), static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      if (got == 0) errno = EIO;  // the input shrank
      FailWithErrno(kExitOutputIo, "I/O error on input file.");
    }
    size_t n = static_cast<size_t>(got);
    const uint8_t* lf = static_cast<const uint8_t*>(std::memchr(record.data(), '\n', n));
    if (lf != nullptr) {
      out.Put(record.data(), static_cast<size_t>(lf - record.data()) + 1);
    } else if (n < record.size()) {
      // The last line without a line end gets one, as in every other sort.
      out.Put(record.data(), n);
      out.Put(reinterpret_cast<const uint8_t*>("\n"), 1);
    } else {
      errno = EIO;  // the input changed under the sort
      FailWithErrno(kExitOutputIo, "I/O error on input file.");
    }
  }
  out.Flush();
  close(key_fd);
  close(job.input_fd);
  job.output->Commit();
}

}  // namespace

// Counts decimal digits: 12,345,678 gives 8, while 0 gives 1 and is raised to 7. Offsets lie below
// the size, so they fit unless the input grows.
size_t OffsetWidth(uint64_t input_size) {
  size_t width = 1;
  for (uint64_t v = input_size; v >= 10; v /= 10) ++width;
  return std::max<size_t>(width, 7);
}

// Order, direction and case folding stay as they are. With a width of 7, fields of 2 and 5
// characters move to columns 8 and 10, which matches the key lines because WriteKeyFile pads each
// field but the last.
std::vector<KeyField> KeyFileFields(const std::vector<KeyField>& fields, size_t width) {
  std::vector<KeyField> moved;
  size_t column = width + 1;
  for (const KeyField& f : fields) {
    KeyField m = f;
    m.start = column;
    column += f.length;
    moved.push_back(m);
  }
  return moved;
}

uint64_t KeySort(const KeySortJob& job) {
  size_t width = OffsetWidth(job.input_size);
  int key_fd = WriteKeyFile(job, width);

  // The key lines are sorted into a second key file, read back through the
  // descriptor that wrote it; neither key file is opened again by name.
  KeyComparer keys(KeyFileFields(job.fields, width));
  OutputTarget sorted_keys = OutputTarget::Work(job.work_dir, "SORT.K$$", WorkFile::kSortedKeyFile);
  SortJob sort{key_fd,       true,         KeyLineLength(job.fields, width),
               &keys,        job.work_dir, &sorted_keys,
               job.reporter, job.budget};
  uint64_t written = SortRecords(sort);
  RemoveWorkFile(WorkFile::kKeyFile);

  // The callee takes over the descriptor and closes it, together with job.input_fd.
  CopyInKeyOrder(job, width, sorted_keys.TakeDescriptor());
  RemoveWorkFile(WorkFile::kSortedKeyFile);
  return written;
}

}  // namespace kesto::klaven
