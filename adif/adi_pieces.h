#ifndef KESTO_ADIF_ADI_PIECES_H_
#define KESTO_ADIF_ADI_PIECES_H_

// An ADI text read in pieces on several threads, with the records of one
// reader from the start.
//
// Each piece but the first starts just after an "<EOR>" (any case) found by
// a plain search from an even share of the text, and its reader reads whole
// records until it stands between records at or past the next piece's
// start. A value may hold the text "<EOR>", so a start found that way may
// lie inside a record: then the reader before it, which honours the
// lengths, stops elsewhere, and the piece is read again from where that
// reader stopped. A piece after one that failed, that its reader left early
// or that ran to the end of the text is dropped.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "adif/adi_reader.h"

namespace kesto::adif {

struct AdiPiece {
  std::size_t begin = 0;  // where its reader started
  std::size_t end = 0;    // where its reader stood at the end
  long first_line = 1;    // the line of the text `begin` is on
};

// Reads `data` in pieces of about `piece_bytes` (at least 1) on up to
// `threads` threads: read(i, reader) is called for piece i with a reader of
// its records (lines counted from 1 at its begin: add first_line - 1) and
// returns false when it stopped early (nothing after it is wanted). A piece
// read again is given the same i, and what read keeps for it must be made
// anew. Returns the pieces that hold, in order; the last of them is where a
// fault or an early stop happened, if any did.
std::vector<AdiPiece> ReadAdiInPieces(std::string_view data, std::size_t piece_bytes,
                                      unsigned threads,
                                      const std::function<bool(std::size_t, AdiReader&)>& read);

}  // namespace kesto::adif

#endif  // KESTO_ADIF_ADI_PIECES_H_
