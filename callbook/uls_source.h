#ifndef KESTO_CALLBOOK_ULS_SOURCE_H_
#define KESTO_CALLBOOK_ULS_SOURCE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kesto::callbook {

// The member files of a set of licence files (EN.dat, HD.dat, AM.dat, ...):
// the FCC's zip, read through libzip, or a directory it was unpacked into.
// Member names are matched without regard to case.
class UlsSource {
 public:
  // A line without its LF, and its number from 1. Lines longer than
  // kMaxLine come cut to kMaxLine bytes.
  using LineVisitor = std::function<void(std::string_view line, std::int64_t number)>;
  static constexpr std::size_t kMaxLine = 64 * 1024;

  virtual ~UlsSource() = default;
  // A zip file or a directory; nullptr with *error set when it cannot be read.
  static std::unique_ptr<UlsSource> Open(const std::string& path, std::string* error);

  virtual bool Has(std::string_view member) = 0;
  // Visits every line of `member`; false with *error set when it cannot be
  // read to its end (the lines before were visited).
  virtual bool ForEachLine(std::string_view member, const LineVisitor& visit,
                           std::string* error) = 0;
};

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_ULS_SOURCE_H_
