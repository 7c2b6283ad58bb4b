/*
 * Expands run-length coded 8-bit bitmaps into plain rows. expand_rle8_dib checks the block, builds
 * a second one with the header and colour table copied, and has decode_rle8 fill its rows; the
 * caller's block is replaced only at the end, so a failure leaves it untouched. decode_rle8 reads
 * the codes, while TRle8Cursor holds the write position, which may run outside the bitmap because
 * its writes are clipped.
 */
#include "pictures/rle8.h"

#include <algorithm>
#include <new>

namespace velmora
{

namespace
{

// Where the next pixel goes; pixels outside the bitmap are dropped.
class TRle8Cursor
{
  public:
    TRle8Cursor(std::size_t width, std::size_t rows, std::size_t row_size,
                std::span<std::uint8_t> pixels)
        : width_(width), rows_(rows), row_size_(row_size), pixels_(pixels)
    {
    }

    void put(std::uint8_t value, std::size_t count)
    {
        // Both tests come before the subtraction, as width_ - x_ would wrap once x_ has passed the
        // width. With width 10 and x_ at 8, a run of 5 writes 2 pixels.
        if (row_ < rows_ && x_ < width_)
        {
            const std::size_t fitting = std::min(count, width_ - x_);
            std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(row_ * row_size_ + x_),
                        fitting, value);
        }
        // The position advances by the full count, so the rest of an overlong run is dropped and
        // does not spill into the next row.
        x_ += count;
    }
    void put(std::span<const std::uint8_t> values)
    {
        if (row_ < rows_ && x_ < width_)
        {
            const std::size_t fitting = std::min(values.size(), width_ - x_);
            std::copy_n(values.begin(), fitting,
                        pixels_.begin() + static_cast<std::ptrdiff_t>(row_ * row_size_ + x_));
        }
        x_ += values.size();
    }
    void next_row()
    {
        x_ = 0;
        ++row_;
    }
    void move(std::size_t dx, std::size_t dy)
    {
        x_ += dx;
        row_ += dy;
    }
    bool past_end() const { return row_ >= rows_; }

  private:
    std::size_t width_;
    std::size_t rows_;
    std::size_t row_size_;
    std::span<std::uint8_t> pixels_;
    std::size_t x_ = 0;
    std::size_t row_ = 0;
};

} // namespace

void decode_rle8(std::span<const std::uint8_t> data, std::size_t width, std::size_t rows,
                 std::size_t row_size, std::span<std::uint8_t> pixels)
{
    // The rows must fit in pixels and a row must hold width bytes, since the cursor clips against
    // rows and width, not against the span. The division avoids an overflowing product, and the
    // max a division by zero.
    if (pixels.size() / std::max<std::size_t>(row_size, 1) < rows || row_size < width)
        return;
    TRle8Cursor cursor(width, rows, row_size, pixels);
    // The data is read as 16-bit words; an odd last byte is not part of it.
    const std::size_t end = data.size() & ~std::size_t{1};
    std::size_t in = 0;
    while (in < end && !cursor.past_end())
    {
        const std::uint8_t count = data[in];
        const std::uint8_t value = data[in + 1];
        in += 2;
        if (count > 0)
        {
            cursor.put(value, count);
            continue;
        }
        switch (value)
        {
        case 0:
            cursor.next_row();
            break;
        case 1:
            return;
        case 2:
            if (in >= end)
                return;
            cursor.move(data[in], data[in + 1]);
            in += 2;
            break;
        default:
        {
            // Literal bytes cut off by the end of the data are copied as far as they go. The read
            // position then skips the padding too: 3 literals take 4 bytes, and so do 4.
            const std::size_t available = std::min<std::size_t>(value, end - in);
            cursor.put(data.subspan(in, available));
            in += value + (value & 1u);
            break;
        }
        }
    }
}

TRle8Expansion expand_rle8_dib(TMemoryBlock& block)
{
    const std::span<const std::uint8_t> dib = packed_dib_of_block(block);
    TDibLayout layout;
    if (check_packed_dib(dib, layout) != TDibCheck::valid ||
        layout.header.compression != dib::compression_rle8)
        return TRle8Expansion::damaged;

    TMemoryBlock expanded;
    try
    {
        expanded.resize(layout.pixels_offset + layout.image_size);
    }
    catch (const std::bad_alloc&)
    {
        return TRle8Expansion::out_of_memory;
    }
    std::copy_n(dib.begin(), layout.pixels_offset, expanded.begin());
    store_uint32(expanded, dib::compression_offset, dib::compression_rgb);
    // A short header has no such field; what lies there is the colour table.
    if (layout.header.size >= dib::size_image_offset + 4)
        store_uint32(expanded, dib::size_image_offset,
                     static_cast<std::uint32_t>(layout.image_size));

    const std::span<std::uint8_t> pixels = std::span(expanded).subspan(layout.pixels_offset);
    decode_rle8(dib.subspan(layout.pixels_offset), layout.width, layout.rows, layout.row_size,
                pixels);
    // dib is a view into the old block, so this must come after the last read from it.
    block = std::move(expanded);
    return TRle8Expansion::expanded;
}

} // namespace velmora
