#pragma once
// Small bitmaps for the picture tests, made with the bitmap writer.

#include "pictures/packed_dib.h"
#include "writers/bitmap_writer.h"

#include <cstdint>
#include <vector>

namespace velmora::test
{

// A 4 x 2 8-bit bitmap with a four-colour table; rows bottom-up: bottom row 0 1 2 3, top row 3 2
// 1 0.
inline writers::TBitmapDescription four_by_two_8_bit()
{
    writers::TBitmapDescription bitmap;
    bitmap.width = 4;
    bitmap.height = 2;
    bitmap.bit_count = 8;
    bitmap.colours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    bitmap.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    bitmap.clr_used = 4;
    bitmap.size_image = 8;
    return bitmap;
}

// The packed bitmap of a file (everything after the 14-byte file header).
inline TMemoryBlock packed(const std::vector<std::uint8_t>& file)
{
    return TMemoryBlock(file.begin() + dib::file_header_size, file.end());
}

inline TMemoryBlock packed(const writers::TBitmapDescription& bitmap)
{
    return packed(writers::bitmap_file_bytes(bitmap));
}

} // namespace velmora::test
