#pragma once
// Writing bitmap files (.bmp) as the disc's maps are stored: file header, 40-byte info header,
// colour table and rows, plain or run-length 8-bit.

#include <cstdint>
#include <span>
#include <vector>

namespace velmora::writers
{

struct TBitmapDescription
{
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top-down
    std::uint16_t bit_count = 8;
    std::uint32_t compression = 0; // 0 plain, 1 run-length 8-bit
    // Written as given; 0 leaves the reader to work it out.
    std::uint32_t size_image = 0;
    std::uint32_t clr_used = 0;
    std::vector<std::uint32_t> colours; // 0x00RRGGBB each
    std::vector<std::uint8_t> pixels;   // the stored rows (or the run-length data)
};

// The whole file.
std::vector<std::uint8_t> bitmap_file_bytes(const TBitmapDescription& bitmap);

// Run-length data of 8-bit rows (width bytes each, bottom row first): runs of equal bytes, an
// end of row after each row and an end of bitmap.
std::vector<std::uint8_t> rle8_encode(std::span<const std::uint8_t> rows, int width, int height);

// Plain 8-bit rows (width bytes each) padded to 32 bits.
std::vector<std::uint8_t> pad_rows(std::span<const std::uint8_t> rows, int width, int height);

} // namespace velmora::writers
