/*
 * Turns the raw bytes of a block into a checked description of the bitmap inside it.
 * packed_dib_of_block strips the prefix of a "CF" block, read_info_header copies the header fields
 * out, and check_packed_dib judges them and works out where the colour table and the rows lie. The
 * layout may be used only after the check returns valid, since with the other results it stays
 * zeroed.
 */
#include "pictures/packed_dib.h"

#include <algorithm>
#include <array>

namespace velmora
{

namespace
{

// Builds the value byte by byte, lowest first, so neither the machine's byte order nor the
// alignment of p matters: the hex bytes 28 00 00 00 give 40. The caller must have four bytes at p.
std::uint32_t load_uint32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::uint16_t load_uint16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool starts_with_cf(std::span<const std::uint8_t> block)
{
    return block.size() >= 2 && block[0] == 'C' && block[1] == 'F';
}

bool known_bit_count(std::uint16_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool known_compression(const TBitmapInfoHeader& header)
{
    if (header.compression == dib::compression_rgb)
        return true;
    // Run-length rows are stored bottom-up only.
    return header.compression == dib::compression_rle8 && header.bit_count == 8 &&
           header.height > 0;
}

} // namespace

std::size_t packed_dib_offset(std::span<const std::uint8_t> block)
{
    if (!starts_with_cf(block))
        return 0;
    // A "CF" block of 10 bytes gives 10, not 16, which keeps the subspan taken from it in range
    // and empty.
    return std::min(block.size(), dib::compressed_block_offset);
}

std::span<const std::uint8_t> packed_dib_of_block(std::span<const std::uint8_t> block)
{
    return block.subspan(packed_dib_offset(block));
}

TBitmapInfoHeader read_info_header(std::span<const std::uint8_t> dib)
{
    std::array<std::uint8_t, dib::info_header_size> buffer{};
    std::size_t length = std::min(dib.size(), buffer.size());
    // The size field limits the copy, so that colours after a short header are not read as its
    // later fields: with size 16, compression and clr_used stay 0. The size field itself is copied
    // even when it holds less than 4.
    if (length >= 4)
        length = std::min<std::size_t>(length, std::max<std::uint32_t>(load_uint32(dib.data()), 4));
    std::copy_n(dib.begin(), length, buffer.begin());

    const std::uint8_t* p = buffer.data();
    TBitmapInfoHeader header;
    header.size = load_uint32(p);
    header.width = static_cast<std::int32_t>(load_uint32(p + 4));
    header.height = static_cast<std::int32_t>(load_uint32(p + 8));
    header.planes = load_uint16(p + 12);
    header.bit_count = load_uint16(p + 14);
    header.compression = load_uint32(p + 16);
    header.size_image = load_uint32(p + 20);
    header.x_pels_per_meter = static_cast<std::int32_t>(load_uint32(p + 24));
    header.y_pels_per_meter = static_cast<std::int32_t>(load_uint32(p + 28));
    header.clr_used = load_uint32(p + 32);
    header.clr_important = load_uint32(p + 36);
    return header;
}

std::uint64_t colour_table_length(const TBitmapInfoHeader& header)
{
    // clr_used occupies bytes 32 to 35, so a header shorter than 36 bytes lacks it. The count is
    // returned as stored; check_packed_dib compares it with the data.
    if (header.size >= 36 && header.clr_used != 0)
        return header.clr_used;
    if (header.bit_count <= 8)
        return std::uint64_t{1} << header.bit_count;
    return 0;
}

std::uint64_t dib_row_size(const TBitmapInfoHeader& header)
{
    const std::uint64_t width = header.width > 0 ? static_cast<std::uint64_t>(header.width) : 0;
    // Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, 16 bytes.
    return (width * header.bit_count + 31) / 32 * 4;
}

TDibCheck check_packed_dib(std::span<const std::uint8_t> dib, TDibLayout& layout)
{
    layout = TDibLayout{};
    if (dib.size() < dib::min_header_size)
        return TDibCheck::damaged;
    const TBitmapInfoHeader header = read_info_header(dib);
    if (header.size < dib::min_header_size || header.size > dib.size())
        return TDibCheck::damaged;
    if (header.width <= 0 || header.height == 0 || !known_bit_count(header.bit_count) ||
        !known_compression(header))
        return TDibCheck::damaged;

    const std::uint64_t colours = colour_table_length(header);
    const std::uint64_t pixels_offset = header.size + 4 * colours;
    if (colours > dib.size() || pixels_offset > dib.size())
        return TDibCheck::damaged;

    // 64-bit arithmetic: the magnitude of the smallest 32-bit height fits.
    const std::int64_t rows = header.height < 0 ? -std::int64_t{header.height} : header.height;
    // Dividing avoids a product, and width is above 0 by now; a width of 20000 allows 5000 rows.
    // With at most 32 bits per pixel this also keeps image_size within 400,000,000 bytes.
    if (rows > dib::max_pixels / header.width)
        return TDibCheck::too_large;

    layout.header = header;
    layout.colour_table_offset = header.size;
    layout.colour_count = static_cast<std::size_t>(colours);
    layout.pixels_offset = static_cast<std::size_t>(pixels_offset);
    layout.width = static_cast<std::size_t>(header.width);
    layout.rows = static_cast<std::size_t>(rows);
    layout.row_size = static_cast<std::size_t>(dib_row_size(header));
    layout.image_size = layout.row_size * layout.rows;
    layout.top_down = header.height < 0;
    return TDibCheck::valid;
}

void store_uint32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value)
{
    // Written as a subtraction because offset + 4 could wrap around; a value that does not fit
    // whole is not written at all.
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return;
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace velmora
