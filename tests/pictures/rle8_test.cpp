/*
 * Hand-written run-length data is packed into a small 8-bit bitmap, expanded in place, and the
 * resulting pixel rows are compared byte by byte. One table of cases drives a parameterised test,
 * covering ordinary escapes as well as data that breaks off or runs outside the picture. The rows
 * can be read back only after the expansion has succeeded, so the tests assert its result first.
 * The remaining tests vary what surrounds the data: the size in the header, a prefix before the
 * bitmap, and blocks that are refused.
 */
#include "bitmap_fixtures.h"
#include "pictures/rle8.h"
#include "support/case_names.h"
#include "writers/bitmap_writer.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

// A 6 x 3 run-length bitmap (rows of 8 bytes, bottom row first) of the given data.
TMemoryBlock rle8_block(const Bytes& data, std::uint32_t size_image = 0)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = 6;
    bitmap.height = 3;
    bitmap.bit_count = 8;
    bitmap.compression = dib::compression_rle8;
    bitmap.size_image = size_image;
    bitmap.colours.assign(256, 0);
    bitmap.pixels = data;
    return test::packed(bitmap);
}

// The expanded rows of a block, 8 bytes each.
Bytes expanded_rows(const TMemoryBlock& block)
{
    TDibLayout layout;
    // This fills the layout whose offset the next line uses. It is an EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(check_packed_dib(block, layout), TDibCheck::valid);
    return Bytes(block.begin() + static_cast<std::ptrdiff_t>(layout.pixels_offset), block.end());
}

struct Rle8Case
{
    const char* description;
    Bytes data;
    Bytes rows; // 3 rows of 8 bytes, bottom first
};

// Each row is 6 pixels and 2 padding bytes, which stay zero. In the delta case, 1, 8 writes an 8
// at column 0 and moves to column 1; 0, 2, 2, 1 then moves two columns right and one row up, so
// the 9 lands at index 8 + 3 = 11. A literal run cut at the row still uses up all its data: if
// only 6 of the 8 bytes were consumed, the leftover 7, 8 would be read as a run.
const Rle8Case rle8_cases[] = {
    {"repeat runs", {3, 7, 3, 9, 0, 1}, {7, 7, 7, 9, 9,      9, 0, 0, /**/ 0, 0, 0, 0,
                                         0, 0, 0, 0, /**/ 0, 0, 0, 0, 0,      0, 0, 0}},
    {"end of row leaves the rest zero",
     {2, 5, 0, 0, 1, 6, 0, 0, 6, 4, 0, 1},
     {5, 5, 0, 0, 0, 0, 0, 0, /**/ 6, 0, 0, 0, 0, 0, 0, 0, /**/ 4, 4, 4, 4, 4, 4, 0, 0}},
    {"end of bitmap stops before later data",
     {1, 1, 0, 1, 5, 5},
     {1, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"delta skips right and up",
     {1, 8, 0, 2, 2, 1, 1, 9, 0, 1},
     {8, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 9, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"odd literal run is padded to a word",
     {0, 3, 1, 2, 3, 0, 2, 4, 0, 1},
     {1, 2, 3, 4, 4, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"even literal run has no padding",
     {0, 4, 1, 2, 3, 4, 1, 5, 0, 1},
     {1, 2, 3, 4, 5, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"data without end of bitmap",
     {6, 2, 0, 0, 2, 3},
     {2, 2, 2, 2, 2, 2, 0, 0, /**/ 3, 3, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"no data at all", {}, Bytes(24, 0)},
    {"odd last byte is not read", {2, 1, 3}, {1, 1, 0, 0, 0,      0, 0, 0, /**/ 0, 0, 0, 0,
                                              0, 0, 0, 0, /**/ 0, 0, 0, 0, 0,      0, 0, 0}},
    {"run past the row end is cut at the row",
     {200, 5, 0, 0, 1, 6, 0, 1},
     {5, 5, 5, 5, 5, 5, 0, 0, /**/ 6, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"literal run past the row end is cut at the row",
     {0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 1, 9, 0, 1},
     {1, 2, 3, 4, 5, 6, 0, 0, /**/ 9, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"literal run longer than the data",
     {0, 200, 1, 2, 3},
     {1, 2, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"runs past the last row are dropped",
     {0, 0, 0, 0, 1, 7, 0, 0, 255, 1, 255, 1, 0, 0, 255, 2},
     {0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 7, 0, 0, 0, 0, 0, 0, 0}},
    {"delta past the end ends the bitmap",
     {1, 4, 0, 2, 255, 255, 3, 3, 0, 1},
     {4, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"delta past the right edge drops the row's rest",
     {0, 2, 200, 0, 2, 8, 0, 0, 1, 3},
     {0, 0, 0, 0, 0, 0, 0, 0, /**/ 3, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    {"delta cut off by the data's end",
     {1, 4, 0, 2},
     {4, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
};

class Rle8Expansion : public testing::TestWithParam<Rle8Case>
{
};

TEST_P(Rle8Expansion, GivesTheExpectedRowsAndAFullSizeBlock)
{
    TMemoryBlock block = rle8_block(GetParam().data);
    ASSERT_EQ(expand_rle8_dib(block), TRle8Expansion::expanded);
    const TBitmapInfoHeader header = read_info_header(block);
    EXPECT_EQ(header.compression, dib::compression_rgb);
    // Six 8-bit pixels are rounded up to 8 bytes per row, and 3 rows make 24, however short the
    // data was.
    EXPECT_EQ(header.size_image, 24u);
    EXPECT_EQ(expanded_rows(block), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Escapes, Rle8Expansion, testing::ValuesIn(rle8_cases),
                         test::CaseNameFrom<&Rle8Case::description>{});

TEST(Rle8, CompressedSizeInTheHeaderDoesNotCutTheExpansionShort)
{
    // The header's biSizeImage of a run-length bitmap is the size of the data, here 4 bytes.
    TMemoryBlock block = rle8_block({6, 1, 0, 0, 6, 2, 0, 0, 6, 3, 0, 1}, 4);
    // Stopping after the 4 bytes given in the header would expand only the first row; the 2 and 3
    // checked below come from later data.
    ASSERT_EQ(expand_rle8_dib(block), TRle8Expansion::expanded);
    const Bytes rows = expanded_rows(block);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[8], 2);
    EXPECT_EQ(rows[16 + 5], 3);
}

TEST(Rle8, CfBlockIsExpandedFromItsBitmapOn)
{
    const TMemoryBlock plain = rle8_block({2, 9, 0, 1});
    // "C", "F", then the file: its 14-byte header and the bitmap.
    TMemoryBlock block(dib::compressed_block_offset + plain.size(), 0);
    // The prefix bytes after these four stay zero, so the expansion must succeed without sizes or
    // offsets from the file header.
    block[0] = 'C';
    block[1] = 'F';
    block[2] = 'B';
    block[3] = 'M';
    std::copy(plain.begin(), plain.end(), block.begin() + dib::compressed_block_offset);
    ASSERT_EQ(expand_rle8_dib(block), TRle8Expansion::expanded);
    EXPECT_EQ(block[0], 40); // the header now starts the block
    EXPECT_EQ(expanded_rows(block)[1], 9);
}

TEST(Rle8, BlockThatIsNotRunLengthIsLeftAsItWas)
{
    const TMemoryBlock plain = test::packed(test::four_by_two_8_bit());
    TMemoryBlock block = plain;
    // A valid uncompressed bitmap gets the same result as a broken one, so callers must rely on
    // the block being unchanged.
    EXPECT_EQ(expand_rle8_dib(block), TRle8Expansion::damaged);
    EXPECT_EQ(block, plain);
    TMemoryBlock tiny = {'C', 'F', 1};
    EXPECT_EQ(expand_rle8_dib(tiny), TRle8Expansion::damaged);
    EXPECT_EQ(tiny.size(), 3u);
}

} // namespace
} // namespace velmora
