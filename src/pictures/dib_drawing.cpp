/*
 * Turns packed bitmap blocks into QImages and paints them. dib_to_image finds the bitmap in the
 * block, has check_packed_dib fill in the layout, and sends uncompressed rows through convert_row
 * into a 32-bit image. Run-length data is first expanded in a copy, which then takes the same way.
 * The two drawing functions change the painter's state between save and restore, so the caller's
 * settings survive.
 */
#include "pictures/dib_drawing.h"

#include "pictures/rle8.h"

#include <QRect>
#include <algorithm>
#include <new>
#include <vector>

namespace velmora
{

namespace
{

constexpr QRgb black = 0xFF000000u;

// Always 256 entries: an index past the stored table is black, so rows look up without checks.
std::vector<QRgb> read_colour_table(std::span<const std::uint8_t> dib, const TDibLayout& layout)
{
    std::vector<QRgb> colours(256, black);
    for (std::size_t i = 0; i < std::min<std::size_t>(layout.colour_count, 256); ++i)
    {
        // An entry is four bytes in the order blue, green, red, unused, so the bytes are handed to
        // qRgb in reverse.
        const std::uint8_t* entry = dib.data() + layout.colour_table_offset + 4 * i;
        colours[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return colours;
}

int expand_5_bits(int value)
{
    // The top three bits are repeated at the bottom so that the full range is reached: 31 gives
    // 248 | 7 = 255, and 0 stays 0.
    return value << 3 | value >> 2;
}

// Converts one stored row (row_size bytes) into pixels of the image's line.
void convert_row(const std::uint8_t* row, const TDibLayout& layout,
                 const std::vector<QRgb>& colours, QRgb* line)
{
    const std::size_t width = layout.width;
    const unsigned bits = layout.header.bit_count;
    switch (bits)
    {
    case 8:
        // Distribution drawings are mostly 8-bit: one table look-up per pixel.
        for (std::size_t x = 0; x < width; ++x)
            line[x] = colours[row[x]];
        break;
    case 1:
    case 4:
    {
        const unsigned per_byte = 8 / bits;
        const unsigned mask = (1u << bits) - 1;
        for (std::size_t x = 0; x < width; ++x)
        {
            // The leftmost pixel sits in the highest bits of the byte: with 4 bits x = 0 is
            // shifted by 4 and x = 1 by 0, with 1 bit x = 0 is shifted by 7.
            const unsigned shift = 8 - bits * (1 + static_cast<unsigned>(x % per_byte));
            line[x] = colours[(row[x / per_byte] >> shift) & mask];
        }
        break;
    }
    case 16:
        for (std::size_t x = 0; x < width; ++x)
        {
            // The low byte comes first and the top bit is ignored: 0x7C00 is full red.
            const int v = row[2 * x] | row[2 * x + 1] << 8;
            line[x] = qRgb(expand_5_bits(v >> 10 & 31), expand_5_bits(v >> 5 & 31),
                           expand_5_bits(v & 31));
        }
        break;
    case 24:
        for (std::size_t x = 0; x < width; ++x)
            line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        break;
    case 32:
        for (std::size_t x = 0; x < width; ++x)
            line[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        break;
    default:
        break;
    }
}

QImage uncompressed_dib_to_image(std::span<const std::uint8_t> dib, const TDibLayout& layout)
{
    QImage image(static_cast<int>(layout.width), static_cast<int>(layout.rows),
                 QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const std::vector<QRgb> colours = read_colour_table(dib, layout);
    const std::span<const std::uint8_t> pixels = dib.subspan(layout.pixels_offset);
    // A row the block holds only in part is read from a zeroed copy.
    std::vector<std::uint8_t> partial_row(layout.row_size);
    for (std::size_t stored = 0; stored < layout.rows; ++stored)
    {
        const std::size_t start = stored * layout.row_size;
        const std::uint8_t* row = pixels.data() + start;
        // The start is compared first because the subtraction is unsigned and would wrap for a row
        // beginning past the end.
        if (start >= pixels.size() || pixels.size() - start < layout.row_size)
        {
            std::fill(partial_row.begin(), partial_row.end(), std::uint8_t{0});
            if (start < pixels.size())
                std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(start), pixels.end(),
                          partial_row.begin());
            row = partial_row.data();
        }
        // Bottom-up bitmaps store their lowest line first: of 10 rows, stored row 0 goes to y = 9.
        const std::size_t y = layout.top_down ? stored : layout.rows - 1 - stored;
        convert_row(row, layout, colours,
                    reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y))));
    }
    return image;
}

} // namespace

QImage dib_to_image(std::span<const std::uint8_t> block)
{
    const std::span<const std::uint8_t> dib = packed_dib_of_block(block);
    TDibLayout layout;
    if (check_packed_dib(dib, layout) != TDibCheck::valid)
        return {};
    if (layout.header.compression == dib::compression_rgb)
        return uncompressed_dib_to_image(dib, layout);

    TMemoryBlock expanded;
    try
    {
        expanded.assign(dib.begin(), dib.end());
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
    // The work is done on the copy because the caller's block is read-only; any result but a full
    // expansion counts as failure.
    if (expand_rle8_dib(expanded) != TRle8Expansion::expanded)
        return {};
    // This second pass relies on the expansion having changed the header to uncompressed, which
    // ends the recursion at the branch above.
    return dib_to_image(expanded);
}

bool stretch_draw_dib(QPainter& painter, int x, int y, bool mask,
                      std::span<const std::uint8_t> block, int width, int height)
{
    if (width < 0 || height < 0)
        return false;
    const QImage image = dib_to_image(block);
    if (image.isNull())
        return false;
    // The width alone selects the bitmap's own size; the height is then ignored.
    const QRect target =
        width == 0 ? QRect(QPoint(x, y), image.size()) : QRect(x, y, width, height);

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // With AND, white pixels of the picture keep what is there and black ones turn it black.
    if (mask)
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(target, image);
    painter.restore();
    return true;
}

void draw_bitmap_at(QPainter& painter, const QImage* bitmap, QPoint point,
                    QPainter::CompositionMode mode)
{
    if (!bitmap || bitmap->isNull())
        return;
    painter.save();
    painter.setCompositionMode(mode);
    painter.drawImage(point, *bitmap);
    painter.restore();
}

} // namespace velmora
