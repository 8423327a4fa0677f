/*
 * Guesses record starts by searching for end tags, has the guessed pieces read in parallel, then
 * walks them in order and checks each guess against where the piece before it really ended. In the
 * parallel pass each index writes only its own Outcome; begins changes only in the serial walk
 * that follows.
 */
#include "adif/adi_pieces.h"

#include <algorithm>
#include <cstring>

#include "platform/devices/in_parallel.h"

namespace kesto::adif {
namespace {

// The place just after the first "<EOR>" (any case) at or after `from`, or
// npos.
std::size_t AfterEor(std::string_view data, std::size_t from) {
  while (from < data.size()) {
    const void* lt = std::memchr(data.data() + from, '<', data.size() - from);
    if (lt == nullptr) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lt) - data.data());
    // At least five bytes must be left, which keeps data[at + 4] in range; a miss moves on one
    // byte, so "<<EOR>" is still found.
    if (data.size() - at >= 5 && NameIs(data.substr(at + 1, 3), "EOR") && data[at + 4] == '>')
      return at + 5;
    from = at + 1;
  }
  return std::string_view::npos;
}

struct Outcome {
  std::size_t end = 0;
  long lines = 0;     // line ends from begin to end
  bool last = false;  // nothing after it: a fault, an early stop, the end
};

}  // namespace

std::vector<AdiPiece> ReadAdiInPieces(std::string_view data, std::size_t piece_bytes,
                                      unsigned threads,
                                      const std::function<bool(std::size_t, AdiReader&)>& read) {
  const std::size_t count =
      std::max<std::size_t>(1, data.size() / std::max<std::size_t>(1, piece_bytes));
  std::vector<std::size_t> begins{0};
  for (std::size_t i = 1; i < count; ++i) {
    // A long record can carry the last start past this share: with shares of 25 bytes and a start
    // at 60, the search for i = 2 runs from 60, not 50, so the starts strictly rise.
    const std::size_t from = std::max(data.size() / count * i, begins.back());
    const std::size_t start = AfterEor(data, from);
    if (start == std::string_view::npos || start >= data.size()) break;
    begins.push_back(start);
  }
  const std::size_t n = begins.size();
  std::vector<Outcome> outcomes(n);
  const auto run = [&](std::size_t i, std::size_t begin) {
    // In the serial walk begins[i + 1] is still the searched start; a reader begun at or past it
    // gives no record, and the piece ends where it began.
    const std::size_t stop = i + 1 < n ? begins[i + 1] : SIZE_MAX;
    AdiReader reader(data, begin, stop);
    const bool whole = read(i, reader);
    Outcome& o = outcomes[i];
    o.end = reader.position();
    o.last = !whole || reader.error() != nullptr || o.end >= data.size();
    o.lines = std::count(data.begin() + static_cast<std::ptrdiff_t>(begin),
                         data.begin() + static_cast<std::ptrdiff_t>(std::max(begin, o.end)), '\n');
  };
  platform::InParallel(n, threads, [&](std::size_t i) { run(i, begins[i]); });

  std::vector<AdiPiece> pieces;
  long line = 1;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && begins[i] != pieces.back().end) {
      begins[i] = pieces.back().end;  // a start inside a record: read again
      run(i, begins[i]);
    }
    pieces.push_back({begins[i], outcomes[i].end, line});
    line += outcomes[i].lines;
    if (outcomes[i].last) break;
  }
  return pieces;
}

}  // namespace kesto::adif
