/*
 * Reads the lines of a member file out of a zip or a directory through one interface. Open picks
 * the reader by what the path is; the reader finds the member by name, reads it in chunks and
 * feeds them to a LineSplitter, which calls the visitor as lines become complete. The splitter
 * lives for one ForEachLine call, so numbering starts anew with each member. After a read error
 * the unfinished last line is not visited.
 */
#include "callbook/uls_source.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kesto::callbook {
namespace {

constexpr std::size_t kChunk = 1 << 20;

// Splits a stream of chunks into lines, keeping an unfinished one between
// chunks; a line over the limit keeps only its start.
class LineSplitter {
 public:
  // Only a reference is kept, so the visitor must outlive the splitter.
  explicit LineSplitter(const UlsSource::LineVisitor& visit) : visit_(visit) {}
  // Chunk borders may fall anywhere: "ab LF cd" and then "ef LF" gives "ab" in the first call,
  // while "cd" waits in pending_ and comes out as "cdef" in the second.
  void Feed(const char* data, std::size_t size) {
    std::string_view rest(data, size);
    while (!rest.empty()) {
      std::size_t lf = rest.find('\n');
      std::string_view piece = rest.substr(0, lf);
      Append(piece);
      if (lf == std::string_view::npos) return;
      Emit();
      rest.remove_prefix(lf + 1);
    }
  }
  void Finish() {
    // A file that ends in LF has nothing pending here, so no empty line is added after its last
    // one.
    if (!pending_.empty() || cut_) Emit();
  }

 private:
  void Append(std::string_view piece) {
    // pending_ never grows past kMaxLine, so the subtraction cannot wrap. Once it is full, room is
    // 0 and the rest of the line is dropped up to its LF.
    std::size_t room = UlsSource::kMaxLine - pending_.size();
    if (piece.size() > room) {
      cut_ = true;
      piece = piece.substr(0, room);
    }
    pending_.append(piece);
  }
  void Emit() {
    // The visitor gets a view of pending_, which is cleared right after, so text to be kept has to
    // be copied during the call.
    visit_(pending_, ++number_);
    pending_.clear();
    cut_ = false;
  }
  const UlsSource::LineVisitor& visit_;
  std::string pending_;
  bool cut_ = false;
  std::int64_t number_ = 0;
};

class ZipSource : public UlsSource {
 public:
  explicit ZipSource(zip_t* archive) : archive_(archive) {}
  // The archive is owned here; zip_discard closes it without writing anything back.
  ~ZipSource() override { zip_discard(archive_); }

  bool Has(std::string_view member) override { return Locate(member) >= 0; }

  bool ForEachLine(std::string_view member, const LineVisitor& visit, std::string* error) override {
    zip_int64_t index = Locate(member);
    if (index < 0) {
      *error = std::string(member) + ": not in the zip";
      return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
      *error = std::string(member) + ": " + zip_strerror(archive_);
      return false;
    }
    std::vector<char> buffer(kChunk);
    LineSplitter lines(visit);
    bool ok = true;
    for (;;) {
      zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
      if (n < 0) {
        *error = std::string(member) + ": " + zip_file_strerror(file);
        ok = false;
        break;
      }
      if (n == 0) break;
      lines.Feed(buffer.data(), static_cast<std::size_t>(n));
    }
    zip_fclose(file);
    if (ok) lines.Finish();
    return ok;
  }

 private:
  zip_int64_t Locate(std::string_view member) {
    std::string name(member);
    // ZIP_FL_NODIR compares just the last part of the names in the zip, so a member inside a
    // folder is found too. The result is -1 when there is none.
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_NODIR);
  }
  zip_t* archive_;
};

class DirectorySource : public UlsSource {
 public:
  explicit DirectorySource(std::string dir) : dir_(std::move(dir)) {}

  bool Has(std::string_view member) override { return !Find(member).empty(); }

  bool ForEachLine(std::string_view member, const LineVisitor& visit, std::string* error) override {
    std::string path = Find(member);
    if (path.empty()) {
      *error = std::string(member) + ": not in " + dir_;
      return false;
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      *error = path + ": " + std::strerror(errno);
      return false;
    }
    std::vector<char> buffer(kChunk);
    LineSplitter lines(visit);
    bool ok = true;
    for (;;) {
      ssize_t n = read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *error = path + ": " + std::strerror(errno);
        ok = false;
        break;
      }
      if (n == 0) break;
      lines.Feed(buffer.data(), static_cast<std::size_t>(n));
    }
    close(fd);
    if (ok) lines.Finish();
    return ok;
  }

 private:
  std::string Find(std::string_view member) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
      std::string name = entry.path().filename().string();
      // `member` need not end in a 0 byte, so the lengths are compared first and strncasecmp is
      // held to that length.
      if (name.size() == member.size() &&
          strncasecmp(name.c_str(), member.data(), member.size()) == 0 &&
          entry.is_regular_file(ec)) {
        return entry.path().string();
      }
    }
    return "";
  }
  std::string dir_;
};

}  // namespace

std::unique_ptr<UlsSource> UlsSource::Open(const std::string& path, std::string* error) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (S_ISDIR(st.st_mode)) return std::make_unique<DirectorySource>(path);
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) {
    // With no archive to ask, the code alone has to be turned into text. That text belongs to
    // `ze`, so it is copied into *error before zip_error_fini.
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    *error = path + ": " + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return nullptr;
  }
  return std::make_unique<ZipSource>(archive);
}

}  // namespace kesto::callbook
