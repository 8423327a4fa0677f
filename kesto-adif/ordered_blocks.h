#ifndef KESTO_KESTO_ADIF_ORDERED_BLOCKS_H_
#define KESTO_KESTO_ADIF_ORDERED_BLOCKS_H_

// Texts made block by block on several threads and taken in block order: the
// export formats its records in parallel and writes them as one stream.

#include <cstddef>
#include <functional>
#include <string>

namespace kesto::adif {

// Appends the text of block `block` to `text` (which comes empty). Called on
// worker threads, several blocks at once.
using MakeBlock = std::function<void(std::size_t block, std::string& text)>;
// Takes the text of block `block`; false stops the run. Called on the
// caller's thread, for blocks 0, 1, 2, ... in order.
using TakeBlock = std::function<bool(std::size_t block, std::string& text)>;

// Makes blocks 0 to `count` - 1 on `threads` threads while the caller's
// thread takes them in order; at most 2 x `threads` made blocks wait at a
// time. With `threads` <= 1 every block is made and taken on the caller's
// thread. Returns false as soon as `take` does (blocks already begun are
// finished, none is taken after it).
bool MakeInOrder(std::size_t count, unsigned threads, const MakeBlock& make, const TakeBlock& take);

}  // namespace kesto::adif

#endif  // KESTO_KESTO_ADIF_ORDERED_BLOCKS_H_
