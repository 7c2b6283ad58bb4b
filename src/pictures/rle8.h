#pragma once
// The run-length encoding of 8-bit bitmaps: pairs of a count and a colour, and escapes after a
// zero count (0: end of row, 1: end of bitmap, 2: move right and up, n >= 3: n literal bytes
// padded to 16 bits).

#include "pictures/packed_dib.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora
{

enum class TRle8Expansion
{
    expanded,
    damaged,      // not a run-length bitmap with a usable header; the block is left as it was
    out_of_memory // the block is left as it was
};

// Replaces a run-length packed bitmap (a "CF" block included) by an uncompressed one of the full
// size: header and colour table copied, compression 0, biSizeImage the size of the rows. Pixels
// the data never reaches stay 0; runs past the end of a row or of the bitmap, and moves past the
// end, are dropped.
TRle8Expansion expand_rle8_dib(TMemoryBlock& block);

// Decodes run-length data into rows (row_size bytes each, bottom row first), writing only
// inside rows and inside the first width bytes of each.
void decode_rle8(std::span<const std::uint8_t> data, std::size_t width, std::size_t rows,
                 std::size_t row_size, std::span<std::uint8_t> pixels);

} // namespace velmora
