#ifndef KESTO_KLAVEN_REPORTER_H_
#define KESTO_KLAVEN_REPORTER_H_

#include <cstdio>

namespace kesto::klaven {

// The banner and counts (standard error, not with -q) and the verbose
// progress lines (-v without -q; standard output, or standard error when
// standard output carries the sorted records).
class Reporter {
 public:
  Reporter(bool quiet, bool verbose, bool output_is_stdout)
      : info_(!quiet),
        verbose_(verbose && !quiet),
        verbose_out_(output_is_stdout ? stderr : stdout) {}

  void Info(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void Verbose(const char* format, ...) const __attribute__((format(printf, 2, 3)));

 private:
  bool info_;
  bool verbose_;
  FILE* verbose_out_;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_REPORTER_H_
