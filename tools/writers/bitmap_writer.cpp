/*
 * Turns pixel rows and a colour table into the bytes of a bitmap file, all in memory. Rows first
 * go through rle8_encode or pad_rows, and the result becomes the description's pixels.
 * bitmap_file_bytes copies pixels and compression as given, so the caller must keep the two in
 * step.
 */
#include "bitmap_writer.h"

#include <algorithm>

namespace velmora::writers
{

namespace
{

// Low byte first, as the bitmap format needs: 0x1234 goes out as 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

std::vector<std::uint8_t> bitmap_file_bytes(const TBitmapDescription& bitmap)
{
    // With 3 colours the pixels start at 14 + 40 + 12 = 66.
    const std::uint32_t pixels_offset =
        14 + 40 + 4 * static_cast<std::uint32_t>(bitmap.colours.size());
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, pixels_offset + static_cast<std::uint32_t>(bitmap.pixels.size()));
    put32(out, 0);
    put32(out, pixels_offset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(bitmap.width));
    put32(out, static_cast<std::uint32_t>(bitmap.height));
    put16(out, 1);
    put16(out, bitmap.bit_count);
    put32(out, bitmap.compression);
    put32(out, bitmap.size_image);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, bitmap.clr_used);
    put32(out, 0);
    for (const std::uint32_t colour : bitmap.colours)
        put32(out, colour & 0x00FFFFFF);
    out.insert(out.end(), bitmap.pixels.begin(), bitmap.pixels.end());
    return out;
}

std::vector<std::uint8_t> rle8_encode(std::span<const std::uint8_t> rows, int width, int height)
{
    std::vector<std::uint8_t> out;
    const auto w = static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
    {
        const std::span<const std::uint8_t> row = rows.subspan(y * w, w);
        std::size_t x = 0;
        while (x < w)
        {
            // The count is stored in one byte, so 300 equal bytes become runs of 255 and 45. A
            // lone byte still takes a pair, so a row without repeats doubles in size.
            std::size_t run = 1;
            while (x + run < w && run < 255 && row[x + run] == row[x])
                ++run;
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[x]);
            x += run;
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

std::vector<std::uint8_t> pad_rows(std::span<const std::uint8_t> rows, int width, int height)
{
    const auto w = static_cast<std::size_t>(width);
    // Rounds up to a multiple of four: width 5 gives 8, 64 stays 64. The vector starts zeroed, so
    // the padding bytes are 0.
    const std::size_t stride = (w + 3) / 4 * 4;
    std::vector<std::uint8_t> out(stride * static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y * w), w,
                    out.begin() + static_cast<std::ptrdiff_t>(y * stride));
    return out;
}

} // namespace velmora::writers
