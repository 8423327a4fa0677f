/*
 * Runs one sort from the command line to the exit code, either from standard input to standard
 * output or between two named files. A file sort first checks the free space of the output and
 * work directories and clears leftover work files. The descriptors, comparer, reporter and budget
 * then go to SortRecords or KeySort in a job struct that points at locals of RunKlaven, which must
 * outlive the call. Failed checks end the program through Fail, so the code after a check can
 * count on its success.
 */
#include "klaven/klaven_main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "klaven/failure.h"
#include "klaven/file_names.h"
#include "klaven/free_space.h"
#include "klaven/key_sort.h"
#include "klaven/memory_budget.h"
#include "klaven/options.h"
#include "klaven/output_target.h"
#include "klaven/record_sorter.h"
#include "klaven/reporter.h"
#include "klaven/work_file.h"

namespace kesto::klaven {
namespace {

constexpr char kBanner[] = "KLAVEN Version 3.2.1:  September 7, 1991\n";

struct InputFile {
  int fd;
  uint64_t size;
  struct stat st;
};

// Opens the resolved path but reports the name as the user typed it.
InputFile OpenInput(const std::string& name) {
  std::string path = ResolveName(name);
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) FailWithErrno(kExitNoInput, "I can't find input file: " + name);
  InputFile in{fd, 0, {}};
  if (fstat(fd, &in.st) != 0) FailWithErrno(kExitInputIo, "I/O error on input file");
  // A character device counts as size 0, so the later space checks ask for no bytes.
  in.size = S_ISCHR(in.st.st_mode) ? 0 : static_cast<uint64_t>(in.st.st_size);
  return in;
}

}  // namespace

int RunKlaven(const std::vector<std::string>& args) {
  if (const std::optional<std::string> text = InformationRequest(args)) {
    std::fputs(text->c_str(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitOutputIo;
  }
  InstallSignalCleanup();
  ParseResult parsed = ParseCommandLine(args);
  if (parsed.failure) Fail(*parsed.failure);
  const Options& o = parsed.options;

  Reporter report(o.quiet, o.verbose, o.filter);
  report.Info("%s", kBanner);
  MemoryBudget budget;
  // Charges one longest record with its CR LF; this function does not give it back.
  if (!budget.Take(o.rec_len + 2)) Fail(kExitUsage, "Insufficient memory for input buffer!\n");

  KeyComparer keys(OrOutOfMemory(kExitNoMemory, "Insufficient memory for Key queue.\n",
                                 [&] { return EffectiveFields(o); }));
  std::string given_dir = o.work_dir.value_or("");
  uint64_t written = 0;
  if (o.filter) {
    OutputTarget out = OutputTarget::StandardOutput();
    std::string work_dir = given_dir.empty() ? CurrentDirectory() : given_dir;
    RemoveLeftWorkFiles(work_dir);
    SortJob job{STDIN_FILENO, false, o.rec_len, &keys, work_dir, &out, &report, &budget};
    written = SortRecords(job);
  } else {
    // Pass 2 of the key sort still reads records from the input while it writes the output, so the
    // two must not be one file.
    if (o.key_sort && o.input_name == o.output_name) {
      Fail(kExitKeySort,
           "With the key sort option (-k), the input and output files must be different.\n");
    }
    InputFile in = OpenInput(o.input_name);
    std::string out_path = ResolveName(o.output_name);
    std::string out_dir = DirectoryOf(out_path);
    CheckFreeSpace(out_dir.empty() ? CurrentDirectory() : out_dir, in.size, kExitOutputDiskFull,
                   "Insufficient space on output disk.\n");
    std::string work_dir =
        !given_dir.empty() ? given_dir : (!out_dir.empty() ? out_dir : CurrentDirectory());
    // What killed sorts left would take the room this one needs.
    RemoveLeftWorkFiles(work_dir);
    if (out_dir != work_dir) RemoveLeftWorkFiles(out_dir);
    CheckFreeSpace(work_dir, in.size, kExitWorkDiskFull,
                   "Insufficient space on intermediate disk.\n");

    // The same file under another name (or the same name) is sorted in place.
    struct stat out_st;
    // Device and inode identify a file whatever its path. A missing output makes stat fail and
    // leaves same false.
    bool same = stat(out_path.c_str(), &out_st) == 0 && out_st.st_dev == in.st.st_dev &&
                out_st.st_ino == in.st.st_ino && S_ISREG(out_st.st_mode);
    if (same) {
      // Follows symbolic links, so out_path names the file itself and not a link to it; if this
      // fails, the earlier path is kept. realpath allocates the result, hence the free.
      char* real = realpath(out_path.c_str(), nullptr);
      if (real != nullptr) {
        out_path = real;
        free(real);
      }
    }
    OutputTarget out = OutputTarget::File(o.output_name, out_path, same, in.st.st_mode);
    if (o.key_sort) {
      // KeySort takes the fields rather than `keys`, because it compares them at their shifted
      // columns in the key file.
      KeySortJob job{in.fd,    in.size, o.rec_len, EffectiveFields(o),
                     work_dir, &out,    &report,   &budget};
      written = KeySort(job);
    } else {
      SortJob job{in.fd, true, o.rec_len, &keys, work_dir, &out, &report, &budget};
      written = SortRecords(job);
    }
  }
  report.Info("Total records written = %ld\n", static_cast<long>(written));
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace kesto::klaven
