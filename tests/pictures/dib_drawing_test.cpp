/*
 * Feeds small bitmaps built in memory to the drawing functions and checks single pixels of the
 * result. Conversion tests look at the image dib_to_image returns; drawing tests paint on a plain
 * canvas and look at what was painted and what was left alone. Many share a 4 x 2 bitmap whose
 * indexes 0 to 3 are black, red, green and blue, stored as rows 0 1 2 3 and 3 2 1 0, so a colour
 * tells which stored pixel was read.
 */
#include "bitmap_fixtures.h"
#include "pictures/dib_drawing.h"
#include "writers/bitmap_writer.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

QImage canvas(QSize size, QRgb colour)
{
    // RGB32 pixels read back with full alpha, as qRgb gives them, so the two compare directly.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(DibToImage, EightBitRowsAreStoredBottomUp)
{
    const QImage image = dib_to_image(test::packed(test::four_by_two_8_bit()));
    ASSERT_EQ(image.size(), QSize(4, 2));
    // Top row 3 2 1 0, bottom row 0 1 2 3.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0xFF));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0xFF, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0xFF, 0, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(3, 1), qRgb(0, 0, 0xFF));
}

TEST(DibToImage, NegativeHeightMeansTopDownRows)
{
    writers::TBitmapDescription bitmap = test::four_by_two_8_bit();
    // The sign changes but the pixel bytes do not: the first stored row, 0 1 2 3, is now on top,
    // so (1, 0) is index 1, red.
    bitmap.height = -2;
    const QImage image = dib_to_image(test::packed(bitmap));
    ASSERT_EQ(image.size(), QSize(4, 2));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0xFF, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0xFF));
}

TEST(DibToImage, OneBitPixelsTakeTheHighBitFirst)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = 10;
    bitmap.height = 1;
    bitmap.bit_count = 1;
    bitmap.colours = {0x102030, 0xFFEEDD};
    // Two bytes hold the ten pixels and two more pad the row to four. The bits 1 0 1 1 0 0 0 0 and
    // 0 1 give b a b b a a a a and a b.
    bitmap.pixels = {0b10110000, 0b01000000, 0, 0};
    const QImage image = dib_to_image(test::packed(bitmap));
    ASSERT_EQ(image.size(), QSize(10, 1));
    const QRgb a = qRgb(0x10, 0x20, 0x30), b = qRgb(0xFF, 0xEE, 0xDD);
    const QRgb expected[10] = {b, a, b, b, a, a, a, a, a, b};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(image.pixel(x, 0), expected[x]) << "x " << x;
}

TEST(DibToImage, FourBitPixelsTakeTheHighHalfFirstAndUnknownIndexesAreBlack)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = 3;
    bitmap.height = 1;
    bitmap.bit_count = 4;
    bitmap.clr_used = 3;
    bitmap.colours = {0x000000, 0x112233, 0x445566};
    // 0x21 holds indexes 2 and 1; 0xF0 starts with index 15, past the three palette entries, and
    // its low half lies beyond the width.
    bitmap.pixels = {0x21, 0xF0, 0, 0};
    const QImage image = dib_to_image(test::packed(bitmap));
    ASSERT_EQ(image.size(), QSize(3, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x44, 0x55, 0x66));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
}

TEST(DibToImage, TwentyFourAndThirtyTwoBitPixelsAreBlueGreenRed)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = 2;
    bitmap.height = 1;
    bitmap.bit_count = 24;
    bitmap.pixels = {1, 2, 3, 4, 5, 6, 0, 0};
    QImage image = dib_to_image(test::packed(bitmap));
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(3, 2, 1));
    EXPECT_EQ(image.pixel(1, 0), qRgb(6, 5, 4));

    bitmap.bit_count = 32;
    // Rows of 8 bytes need no padding here. The fourth byte is 0 in one pixel and 0xFF in the
    // other, yet both must come out opaque, so it is not alpha.
    bitmap.pixels = {1, 2, 3, 0, 4, 5, 6, 0xFF};
    image = dib_to_image(test::packed(bitmap));
    EXPECT_EQ(image.pixel(0, 0), qRgb(3, 2, 1));
    EXPECT_EQ(image.pixel(1, 0), qRgb(6, 5, 4));
}

TEST(DibToImage, RunLengthBlockIsDrawnExpanded)
{
    writers::TBitmapDescription bitmap = test::four_by_two_8_bit();
    // Stored order, bottom row first, as in the uncompressed fixture this is compared with.
    const Bytes rows = {0, 1, 2, 3, 3, 2, 1, 0};
    bitmap.compression = dib::compression_rle8;
    bitmap.pixels = writers::rle8_encode(rows, 4, 2);
    EXPECT_EQ(dib_to_image(test::packed(bitmap)),
              dib_to_image(test::packed(test::four_by_two_8_bit())));
}

TEST(StretchDrawDib, WidthZeroDrawsAtTheBitmapsOwnSize)
{
    QImage target = canvas({8, 6}, qRgb(0x80, 0x80, 0x80));
    QPainter painter(&target);
    // Without a width and height the picture covers x 2 to 5 and y 1 to 2; (6, 1) and (2, 3) are
    // just beyond it.
    EXPECT_TRUE(stretch_draw_dib(painter, 2, 1, false, test::packed(test::four_by_two_8_bit())));
    painter.end();
    EXPECT_EQ(target.pixel(2, 1), qRgb(0, 0, 0xFF));
    EXPECT_EQ(target.pixel(5, 2), qRgb(0, 0, 0xFF));
    EXPECT_EQ(target.pixel(6, 1), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(target.pixel(2, 3), qRgb(0x80, 0x80, 0x80));
}

TEST(StretchDrawDib, StretchesIntoTheRectangleRepeatingPixels)
{
    QImage target = canvas({8, 4}, qRgb(0x80, 0x80, 0x80));
    QPainter painter(&target);
    EXPECT_TRUE(
        stretch_draw_dib(painter, 0, 0, false, test::packed(test::four_by_two_8_bit()), 8, 4));
    painter.end();
    // Each pixel becomes a 2 x 2 square of its own colour, not a blend.
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0xFF));
    // Target pixel (x, y) shows source pixel (x / 2, y / 2), rounded down: (5, 2) comes from (2,
    // 1), which is index 2, green.
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 0xFF));
    EXPECT_EQ(target.pixel(2, 1), qRgb(0, 0xFF, 0));
    EXPECT_EQ(target.pixel(7, 3), qRgb(0, 0, 0xFF));
    EXPECT_EQ(target.pixel(5, 2), qRgb(0, 0xFF, 0));
    EXPECT_EQ(target.pixel(3, 3), qRgb(0xFF, 0, 0));
}

TEST(StretchDrawDib, MaskIsCombinedWithTheBackgroundByAnd)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = 2;
    bitmap.height = 1;
    bitmap.bit_count = 24;
    bitmap.pixels = {0xFF, 0xFF, 0xFF, 0x0F, 0xF0, 0x00, 0, 0}; // white, then R 00 G F0 B 0F
    QImage target = canvas({2, 1}, qRgb(0x3C, 0x3C, 0x3C));
    QPainter painter(&target);
    EXPECT_TRUE(stretch_draw_dib(painter, 0, 0, true, test::packed(bitmap)));
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(0x3C, 0x3C, 0x3C));
    // By channel: 0x3C & 0x00 = 0x00, 0x3C & 0xF0 = 0x30, 0x3C & 0x0F = 0x0C.
    EXPECT_EQ(target.pixel(1, 0), qRgb(0x00, 0x30, 0x0C));
}

TEST(StretchDrawDib, CfBlockIsDrawnFromItsSeventeenthByte)
{
    const Bytes file = writers::bitmap_file_bytes(test::four_by_two_8_bit());
    // The two letters and the 14-byte bitmap file header put the DIB header at offset 16, the
    // seventeenth byte.
    TMemoryBlock block = {'C', 'F'};
    block.insert(block.end(), file.begin(), file.end());
    QImage from_cf = canvas({4, 2}, qRgb(0x80, 0x80, 0x80));
    QImage from_plain = from_cf;
    {
        QPainter painter(&from_cf);
        EXPECT_TRUE(stretch_draw_dib(painter, 0, 0, false, block));
    }
    {
        QPainter painter(&from_plain);
        EXPECT_TRUE(stretch_draw_dib(painter, 0, 0, false, test::packed(file)));
    }
    EXPECT_EQ(from_cf, from_plain);
    EXPECT_EQ(from_cf.pixel(0, 0), qRgb(0, 0, 0xFF));
}

TEST(StretchDrawDib, DamagedBlockDrawsNothing)
{
    QImage target = canvas({4, 4}, qRgb(1, 2, 3));
    const QImage before = target;
    QPainter painter(&target);
    // A CF block that ends before its seventeenth byte, then 40 bytes, the length of a plain DIB
    // header, with every bit set, then an empty block.
    EXPECT_FALSE(stretch_draw_dib(painter, 0, 0, false, TMemoryBlock{'C', 'F', 0}));
    EXPECT_FALSE(stretch_draw_dib(painter, 0, 0, false, TMemoryBlock(40, 0xFF)));
    EXPECT_FALSE(stretch_draw_dib(painter, 0, 0, false, {}));
    painter.end();
    EXPECT_EQ(target, before);
}

TEST(DrawBitmapAt, CopiesTheWholeBitmapWithTheRasterOperation)
{
    QImage bitmap = canvas({2, 2}, qRgb(0xF0, 0x0F, 0xFF));
    QImage target = canvas({4, 4}, qRgb(0x3C, 0x3C, 0x3C));
    QPainter painter(&target);
    draw_bitmap_at(painter, nullptr, {0, 0}, QPainter::CompositionMode_Source);
    // Covers (1, 1) to (2, 2) and combines each channel with 0x3C: 0xF0 gives 0x30, 0x0F gives
    // 0x0C, 0xFF gives 0x3C. The null bitmap before it leaves no trace at (0, 0).
    draw_bitmap_at(painter, &bitmap, {1, 1}, QPainter::RasterOp_SourceAndDestination);
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(0x3C, 0x3C, 0x3C));
    EXPECT_EQ(target.pixel(1, 1), qRgb(0x30, 0x0C, 0x3C));
    EXPECT_EQ(target.pixel(2, 2), qRgb(0x30, 0x0C, 0x3C));
    EXPECT_EQ(target.pixel(3, 3), qRgb(0x3C, 0x3C, 0x3C));
}

} // namespace
} // namespace velmora
