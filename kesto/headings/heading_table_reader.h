#ifndef KESTO_KESTO_HEADINGS_HEADING_TABLE_READER_H_
#define KESTO_KESTO_HEADINGS_HEADING_TABLE_READER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "index/log_index.h"
#include "logdata/heading_table.h"
#include "platform/files/record_file.h"

namespace kesto::headings {

// The heading table BEAMHEAD with its index BEAMHEAD.IDX open in slot 2, for
// the heading window: lines by number and the look-up of a call's prefix.
// Both files stay open for the reader's life.
class HeadingTableReader {
 public:
  static constexpr int kWindowLines = 21;

  // REQUIRES: BEAMHEAD and BEAMHEAD.IDX exist (an index that cannot be opened
  // is the index engine's fatal report).
  explicit HeadingTableReader(index::IndexBuffers& buffers);
  ~HeadingTableReader();
  HeadingTableReader(const HeadingTableReader&) = delete;
  HeadingTableReader& operator=(const HeadingTableReader&) = delete;

  std::int32_t line_count() const { return line_count_; }
  // The top line of a window that shows the last 21 lines (1 for a short
  // table).
  std::int32_t last_top() const;
  // Line n (from 1); nothing past the table or for a damaged line.
  std::optional<logdata::HeadingLine> Line(std::int32_t n) const;

  // The line of the first table line whose prefix is `candidate` (its first
  // 4 characters), found through the index; nothing when there is none or the
  // index points past the table.
  std::optional<std::int32_t> Probe(std::string_view candidate);

  // The window position for a search text (upper case): the call's own 4, 3
  // and 2 characters first, then for a call beginning with A, K, N or W the
  // US forms (W or K for its first letter, then W and its call-area digit);
  // failing all, the nearest prefix that follows, or the last window when
  // none follows.
  std::int32_t Lookup(std::string_view search);
  // The line Lookup finds by the call's own prefixes and the US forms;
  // nothing when only the nearest following prefix would do.
  std::optional<std::int32_t> Match(std::string_view search);

  // The window position after a scroll of `step` lines from `top`: never
  // before line 1, and a step forward never goes past last_top() (a window
  // already past it stays where it is).
  std::int32_t Scrolled(std::int32_t top, std::int32_t step) const;

 private:
  std::int32_t Seek(std::string_view key);

  index::IndexBuffers& buffers_;
  platform::RecordFile table_;
  std::int32_t line_count_ = 0;
};

}  // namespace kesto::headings

#endif  // KESTO_KESTO_HEADINGS_HEADING_TABLE_READER_H_
