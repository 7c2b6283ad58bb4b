#pragma once
// Packed device-independent bitmaps: a block holding, in this order, the bitmap info header, the
// colour table and the pixel rows, exactly as they follow the 14-byte file header of a .bmp
// file. A block that starts with "CF" (a decompressed file of the program's compressed format)
// holds the whole file and its packed bitmap starts 16 bytes further on.

#include "data/lzw.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora
{

namespace dib
{
inline constexpr std::size_t file_header_size = 14;
inline constexpr std::size_t info_header_size = 40;
// "CF" and the file header before the packed bitmap of a decompressed file.
inline constexpr std::size_t compressed_block_offset = 16;
// The header's fields end here; a shorter header (but not the old 12-byte form) reads as zeros.
inline constexpr std::size_t min_header_size = 16;
inline constexpr std::uint32_t compression_rgb = 0;
inline constexpr std::uint32_t compression_rle8 = 1;
// Larger bitmaps are refused like a failed allocation; the disc's maps are far smaller.
inline constexpr std::int64_t max_pixels = 100'000'000;
// Byte offsets of the fields the loaders change.
inline constexpr std::size_t compression_offset = 16;
inline constexpr std::size_t size_image_offset = 20;
} // namespace dib

struct TBitmapInfoHeader
{
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: the rows are stored top-down
    std::uint16_t planes = 0;
    std::uint16_t bit_count = 0;
    std::uint32_t compression = 0;
    std::uint32_t size_image = 0;
    std::int32_t x_pels_per_meter = 0;
    std::int32_t y_pels_per_meter = 0;
    std::uint32_t clr_used = 0;
    std::uint32_t clr_important = 0;
};

// Where the packed bitmap of a block starts: 0, or 16 for a "CF" block (the block's size when it
// is too short to hold one).
std::size_t packed_dib_offset(std::span<const std::uint8_t> block);
// The packed bitmap inside a block; empty when a "CF" block is too short to hold one.
std::span<const std::uint8_t> packed_dib_of_block(std::span<const std::uint8_t> block);

// The header at the start of a packed bitmap, read as a 40-byte buffer that is zero where the
// header (or the bitmap) is shorter.
TBitmapInfoHeader read_info_header(std::span<const std::uint8_t> dib);

// Entries of the colour table: biClrUsed when the header has that field and it is not 0, else
// 2 to the power of the bit count for 8 bits or fewer, else 0.
std::uint64_t colour_table_length(const TBitmapInfoHeader& header);
// Bytes of one pixel row, padded to 32 bits.
std::uint64_t dib_row_size(const TBitmapInfoHeader& header);

// Where the parts of a checked packed bitmap lie.
struct TDibLayout
{
    TBitmapInfoHeader header;
    std::size_t colour_table_offset = 0;
    std::size_t colour_count = 0;
    std::size_t pixels_offset = 0;
    std::size_t width = 0;
    std::size_t rows = 0;
    std::size_t row_size = 0;
    std::size_t image_size = 0; // row_size * rows: the size of the uncompressed rows
    bool top_down = false;
};

enum class TDibCheck
{
    valid,
    damaged,  // a header no bitmap has, or a colour table past the end of the block
    too_large // more than dib::max_pixels
};

// Checks the header of a packed bitmap (not a block: apply packed_dib_of_block first). The pixel
// rows may be shorter than the image; whoever reads them takes missing bytes as zero.
TDibCheck check_packed_dib(std::span<const std::uint8_t> dib, TDibLayout& layout);

void store_uint32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value);

} // namespace velmora
