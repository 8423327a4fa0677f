/*
 * Reads text through a stdio stream and writes it through a buffer over a raw descriptor. Each
 * byte read passes through Get, which counts line ends and makes read errors fatal; ReadLine and
 * ReadItem share its position. Written text gathers in buffer_ until Write finds it large enough
 * to flush, and Close sends the rest. Both classes own their handle, and a move empties the source
 * so that only one object closes it.
 */
#include "platform/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/terminal/fatal.h"
#include "platform/files/file_calls.h"
#include "platform/files/file_names.h"

namespace kesto::platform {
namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

// Drops trailing blanks and a CR left before the line end.
void TrimRight(std::string& text) {
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.pop_back();
}

}  // namespace

std::optional<TextReader> TextReader::Open(std::string_view name) {
  const auto path = FindFile(name);
  if (!path) return std::nullopt;
  std::FILE* file = std::fopen(path->c_str(), "rbe");
  if (file == nullptr) return std::nullopt;
  struct stat st;
  // A directory can be opened for reading on Linux and fails only at the first read, so it is
  // refused here instead of ending the program in Get.
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(file);
    return std::nullopt;
  }
  return TextReader(file, *path);
}

TextReader TextReader::OverText(std::string text) {
  // On the heap the bytes keep their address when the reader moves; the stream reads them in
  // place.
  auto owned = std::make_unique<std::string>(std::move(text));
  // fmemopen wants a buffer of at least one byte; an empty one reads as EOF.
  std::FILE* file = owned->empty() ? nullptr : fmemopen(owned->data(), owned->size(), "r");
  if (file == nullptr && !owned->empty()) FatalFileError("read", "(text)", errno);
  TextReader reader(file, "(text)");
  reader.text_ = std::move(owned);
  return reader;
}

TextReader::TextReader(TextReader&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      path_(std::move(other.path_)),
      text_(std::move(other.text_)),
      line_(other.line_),
      item_line_(other.item_line_),
      item_unclosed_(other.item_unclosed_) {}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
  if (this != &other) {
    // The old stream goes before text_ is replaced, since it may still point into that text.
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    text_ = std::move(other.text_);
    line_ = other.line_;
    item_line_ = other.item_line_;
    item_unclosed_ = other.item_unclosed_;
  }
  return *this;
}

TextReader::~TextReader() {
  if (file_ != nullptr) std::fclose(file_);
}

int TextReader::Get() {
  if (file_ == nullptr) return EOF;
  const int c = getc_unlocked(file_);  // one thread reads a file
  if (c == EOF && std::ferror(file_)) FatalFileError("read", path_, errno);
  if (c == '\n') ++line_;
  return c;
}

int TextReader::Peek() {
  const int c = Get();
  if (c != EOF) std::ungetc(c, file_);
  // Get counted this LF, and it will be counted again when read for good.
  if (c == '\n') --line_;
  return c;
}

bool TextReader::AtEnd() { return Peek() == EOF; }

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  int c = Get();
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    line.push_back(static_cast<char>(c));
    c = Get();
  }
  // Just one CR belongs to the line end: "A\r\r\n" leaves "A\r".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool TextReader::ReadItem(std::string& item) {
  item.clear();
  item_unclosed_ = false;
  int c = Get();
  if (c == EOF) return false;
  while (IsBlank(c)) c = Get();
  if (c == EOF) return false;  // only blanks were left: no item
  item_line_ = c == '\n' ? line_ - 1 : line_;

  if (c == '"') {
    // A quoted item may hold commas; it ends at the closing quote, or at the
    // line end when the quote is never closed.
    c = Get();
    // For "A,B" x,C the item is A,B; the loop after it skips the x and takes the comma, so the
    // next item is C. Blanks inside the quotes stay.
    while (c != EOF && c != '"' && c != '\n') {
      item.push_back(static_cast<char>(c));
      c = Get();
    }
    if (c == '"') {
      c = Get();
    } else {
      item_unclosed_ = true;
    }
    while (c != EOF && c != ',' && c != '\n') c = Get();
    // An unclosed quote runs up to the LF and so has collected the CR of the line end.
    if (c == '\n' && !item.empty() && item.back() == '\r') item.pop_back();
    return true;
  }

  while (c != EOF && c != ',' && c != '\n') {
    item.push_back(static_cast<char>(c));
    c = Get();
  }
  TrimRight(item);
  return true;
}

namespace {
// A threshold, not a limit: Write appends the whole text before comparing sizes.
constexpr std::size_t kWriterBuffer = 1 << 16;
}  // namespace

TextWriter::TextWriter(std::string_view name) : path_(NameForWrite(name)) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) FatalFileError("create", path_, errno);
}

TextWriter TextWriter::Append(std::string_view name) {
  // The private default constructor opens nothing; the public one would empty the file.
  TextWriter writer;
  writer.path_ = NameForWrite(name);
  writer.fd_ = ::open(writer.path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (writer.fd_ < 0) FatalFileError("open", writer.path_, errno);
  return writer;
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    // Flushes the old file's text while fd_ and path_ still belong to it.
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

TextWriter::~TextWriter() { Close(); }

void TextWriter::Flush() {
  if (!WriteAll(fd_, buffer_.data(), buffer_.size())) FatalFileError("write", path_, errno);
  buffer_.clear();
}

void TextWriter::Write(std::string_view text) {
  if (fd_ < 0) FatalFileError("write", path_, EBADF);
  buffer_.append(text);
  if (buffer_.size() >= kWriterBuffer) Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextWriter::Close() {
  // Lets the destructor follow an explicit Close or a move without effect.
  if (fd_ < 0) return;
  // The buffered tail is written here; disk full shows up now at the latest.
  Flush();
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) FatalFileError("write", path_, errno);
}

}  // namespace kesto::platform
