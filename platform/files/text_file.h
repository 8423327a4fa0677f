#ifndef KESTO_PLATFORM_TEXT_FILE_H_
#define KESTO_PLATFORM_TEXT_FILE_H_

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kesto::platform {

// Sequential reading of a text file: whole lines, or items as DOS sequential
// input reads them. Lines end at LF; a CR before the LF belongs to the line
// end. Texts are code page 437 bytes, passed through unchanged.
class TextReader {
 public:
  // Opens an existing file (name matched without regard to case); nothing when
  // it does not exist or cannot be read. A read error later is fatal.
  static std::optional<TextReader> Open(std::string_view name);
  // Reads `text` from memory as a file holding it would be read (the items
  // of one line; fuzzing the readers of stored files).
  static TextReader OverText(std::string text);
  TextReader(TextReader&& other) noexcept;
  TextReader& operator=(TextReader&& other) noexcept;
  ~TextReader();

  // False at end of file; otherwise the next line without its line end. A last
  // line without a line end is still a line.
  bool ReadLine(std::string& line);
  // False at end of file (or when only blanks are left); otherwise the next
  // item. Leading blanks (spaces and tabs) are skipped before every item, at
  // the start of a line as after a comma; an item ends at a comma or at the
  // line end, which is consumed, and its trailing blanks are dropped; an item
  // that starts with a double quote runs to the closing quote (commas
  // included) and what follows up to the next comma or line end is skipped.
  // An empty line gives one empty item.
  bool ReadItem(std::string& item);
  // The line (from 1) on which the last item began, and whether it opened a
  // double quote that its line never closed.
  long item_line() const { return item_line_; }
  bool item_unclosed() const { return item_unclosed_; }
  bool AtEnd();
  const std::string& path() const { return path_; }

 private:
  TextReader(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  int Peek();
  int Get();
  std::FILE* file_ = nullptr;
  std::string path_;
  std::unique_ptr<std::string> text_;  // what an OverText reader reads
  long line_ = 1;  // the line the next character is on
  long item_line_ = 0;
  bool item_unclosed_ = false;
};

// Writing a text file: opening replaces the file. Lines end with CR LF, as the
// programs wrote them on DOS. Write failures are platform errors (fatal).
class TextWriter {
 public:
  // Creates or replaces the file (existing name of any case kept, else upper
  // case). Fatal when it cannot be created.
  explicit TextWriter(std::string_view name);
  // Opens for appending instead of replacing.
  static TextWriter Append(std::string_view name);
  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&& other) noexcept;
  ~TextWriter();

  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // text + CR LF
  void Close();
  const std::string& path() const { return path_; }

 private:
  TextWriter() = default;
  void Flush();
  int fd_ = -1;
  std::string path_;
  std::string buffer_;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_TEXT_FILE_H_
