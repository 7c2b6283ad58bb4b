/*
 * Loads bitmap files and checks the code returned, the block left behind and the messages shown.
 * The tests build a file's bytes with the bitmap writer, spoil or compress them where needed, and
 * pass them through a folder or straight from memory to the loaders. A good file gives its content
 * after the 14-byte file header, run-length pixels come out expanded, and a compressed file gives
 * the whole file behind the letters CF. A refused file leaves an empty block and its own code,
 * with a message if one was asked for. Some blocks are then drawn, to compare pixels.
 */
#include "bitmap_fixtures.h"
#include "pictures/bitmap_files.h"
#include "pictures/dib_drawing.h"
#include "platform/text_encoding.h"
#include "support/bytes.h"
#include "support/case_names.h"
#include "support/test_support.h"
#include "writers/bitmap_writer.h"
#include "writers/lzw_compressor.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::Bytes;
using test::text_of;

class BitmapFiles : public testing::Test
{
  protected:
    std::string write(const std::string& name, const Bytes& bytes)
    {
        return folder_.write(name, text_of(bytes));
    }

    test::TempDir folder_;
    test::ScriptedMessages messages_;
};

TEST_F(BitmapFiles, PlainBitmapLoadsEverythingAfterTheFileHeader)
{
    const Bytes file = writers::bitmap_file_bytes(test::four_by_two_8_bit());
    TMemoryBlock block;
    EXPECT_EQ(load_bitmap_file(write("map.bmp", file), true, block), bitmap_load::ok);
    EXPECT_EQ(block, test::packed(file));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(BitmapFiles, MissingFileGivesCode1AndExactlyOneMessageOnlyWhenAsked)
{
    const std::string name = folder_.file("nowhere/Ørnulf map.bmp");
    // Filled beforehand, so that the empty block below shows that a failed load clears what the
    // caller passed in.
    TMemoryBlock block{1, 2, 3};
    EXPECT_EQ(load_bitmap_file(name, false, block), bitmap_load::cannot_open);
    EXPECT_TRUE(block.empty());
    EXPECT_TRUE(messages_.shown().empty());

    EXPECT_EQ(load_bitmap_file(name, true, block), bitmap_load::cannot_open);
    ASSERT_EQ(messages_.shown().size(), 1u);
    // Messages are texts of the program: the path's letters in Windows-1252.
    EXPECT_EQ(messages_.shown()[0].text,
              "File \"" + path_as_text(name) + "\" does not exist, can not show picture.");
    // The path on disk is UTF-8, where this letter takes two bytes; in Windows-1252 it is the
    // single byte D8.
    EXPECT_NE(messages_.shown()[0].text.find("/nowhere/\xD8rnulf map.bmp"), std::string::npos);
    EXPECT_EQ(messages_.shown()[0].flags & mb::icon_mask, mb::icon_stop);
}

TEST_F(BitmapFiles, FileShorterThanTheFileHeaderCannotBeRead)
{
    TMemoryBlock block;
    // Four bytes with the right letters are still short of the 14-byte file header, so the file
    // counts as one that cannot be opened, not as one that is no bitmap.
    EXPECT_EQ(load_bitmap_file(write("short.bmp", {'B', 'M', 0, 0}), false, block),
              bitmap_load::cannot_open);
    EXPECT_TRUE(block.empty());
}

TEST_F(BitmapFiles, FileWithoutBmGivesCode2AndItsMessage)
{
    Bytes file = writers::bitmap_file_bytes(test::four_by_two_8_bit());
    // One wrong letter of the two is enough; the rest of the file stays a valid bitmap.
    file[0] = 'P';
    const std::string name = write("map.bmp", file);
    TMemoryBlock block;
    EXPECT_EQ(load_bitmap_file(name, false, block), bitmap_load::not_a_bitmap);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(load_bitmap_file(name, true, block), bitmap_load::not_a_bitmap);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text,
              "File \"" + name + "\" is not a Windows bitmap file, can not show picture.");
    EXPECT_EQ(messages_.shown()[0].flags & mb::icon_mask, mb::icon_stop);
    EXPECT_TRUE(block.empty());
}

TEST_F(BitmapFiles, UnreadableRestGivesCode3AndItsMessage)
{
    // A folder opens, but nothing can be read from it.
    const std::string name = folder_.path().string();
    TMemoryBlock block;
    const int code = load_bitmap_file(name, true, block);
    // Systems differ in whether opening the folder or reading from it fails, so either code is
    // accepted, but just one message.
    EXPECT_TRUE(code == bitmap_load::cannot_open || code == bitmap_load::read_error);
    EXPECT_TRUE(block.empty());
    ASSERT_EQ(messages_.shown().size(), 1u);
}

TEST_F(BitmapFiles, BitmapOverThePixelLimitGivesCode4AndTheMemoryMessage)
{
    writers::TBitmapDescription bitmap = test::four_by_two_8_bit();
    // 20000 x 20000 is 400 million pixels, while the file still holds eight. The size in the
    // header decides, so the answer is the memory code and not a complaint about missing pixels.
    bitmap.width = 20000;
    bitmap.height = 20000;
    TMemoryBlock block;
    EXPECT_EQ(load_bitmap_file(write("huge.bmp", writers::bitmap_file_bytes(bitmap)), true, block),
              bitmap_load::out_of_memory);
    EXPECT_TRUE(block.empty());
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text,
              "Error when trying to allocate memory, can not show picture.");
}

TEST_F(BitmapFiles, ImageSizeZeroIsWorkedOutFromWidthBitCountAndHeight)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = 5; // 15 bytes of 24-bit pixels, padded to 16
    bitmap.height = 3;
    bitmap.bit_count = 24;
    bitmap.size_image = 0;
    bitmap.pixels.assign(48, 0x7F);
    TMemoryBlock block;
    ASSERT_EQ(load_bitmap_file(write("zero.bmp", writers::bitmap_file_bytes(bitmap)), false, block),
              bitmap_load::ok);
    // Three rows of 16 bytes make 48; the loader writes the size into the block's header in place
    // of the 0.
    EXPECT_EQ(read_info_header(block).size_image, 48u);
    EXPECT_EQ(dib_to_image(block).size(), QSize(5, 3));
}

// Headers no bitmap has: refused with code 2 (code 4 for too many pixels), never read past.
struct DamagedCase
{
    // Also used as the name of the generated test case.
    const char* description;
    // Changes a valid file in place; a lambda without captures converts to this plain function
    // pointer.
    void (*damage)(Bytes& file);
    int code;
};

// Writes the value lowest byte first, as bitmap files store it: 100000, which is 0x000186A0,
// becomes A0 86 01 00. Four bytes from the offset on must exist in the file.
void set32(Bytes& file, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets count from the start of the file, so the info header begins at 14: width at 18, height
// at 22, bit count at 28, compression at 30 and colour count at 46. Read as signed numbers,
// 0xFFFFFFFC is -4 and 0xFFFFFFFE is -2, a top-down height. 0x80000000 is the one negative height
// without a positive counterpart in 32 bits, and 0xFFFFFFFF colours of four bytes overflow a
// 32-bit size.
const DamagedCase damaged_cases[] = {
    {"header size 0", [](Bytes& f) { set32(f, 14, 0); }, bitmap_load::not_a_bitmap},
    {"header size past the file", [](Bytes& f) { set32(f, 14, 100000); },
     bitmap_load::not_a_bitmap},
    {"old 12 byte header", [](Bytes& f) { set32(f, 14, 12); }, bitmap_load::not_a_bitmap},
    {"width 0", [](Bytes& f) { set32(f, 18, 0); }, bitmap_load::not_a_bitmap},
    {"negative width", [](Bytes& f) { set32(f, 18, 0xFFFFFFFCu); }, bitmap_load::not_a_bitmap},
    {"height 0", [](Bytes& f) { set32(f, 22, 0); }, bitmap_load::not_a_bitmap},
    {"smallest height", [](Bytes& f) { set32(f, 22, 0x80000000u); }, bitmap_load::out_of_memory},
    {"huge width", [](Bytes& f) { set32(f, 18, 0x7FFFFFFFu); }, bitmap_load::out_of_memory},
    {"bit count 7", [](Bytes& f) { f[28] = 7; }, bitmap_load::not_a_bitmap},
    {"bit count 0", [](Bytes& f) { f[28] = 0; }, bitmap_load::not_a_bitmap},
    {"colour table past the file", [](Bytes& f) { set32(f, 46, 5000); }, bitmap_load::not_a_bitmap},
    {"colour count overflowing", [](Bytes& f) { set32(f, 46, 0xFFFFFFFFu); },
     bitmap_load::not_a_bitmap},
    {"unknown compression", [](Bytes& f) { set32(f, 30, 4); }, bitmap_load::not_a_bitmap},
    {"run length top-down", [](Bytes& f) { set32(f, 30, 1), set32(f, 22, 0xFFFFFFFEu); },
     bitmap_load::not_a_bitmap},
    {"cut inside the header", [](Bytes& f) { f.resize(30); }, bitmap_load::not_a_bitmap},
};

class DamagedBitmapHeader : public testing::TestWithParam<DamagedCase>
{
  protected:
    test::ScriptedMessages messages_;
};

// The bytes go to the loader directly, without a file. The drawing function then gets the same
// damaged header with no loader in front of it, so it has to refuse it by its own checks.
TEST_P(DamagedBitmapHeader, GivesItsCodeAndNoBlock)
{
    Bytes file = writers::bitmap_file_bytes(test::four_by_two_8_bit());
    GetParam().damage(file);
    TMemoryBlock block;
    EXPECT_EQ(load_bitmap_data(file, "map.bmp", false, block), GetParam().code);
    EXPECT_TRUE(block.empty());
    EXPECT_TRUE(dib_to_image(test::packed(file)).isNull());
}

INSTANTIATE_TEST_SUITE_P(Headers, DamagedBitmapHeader, testing::ValuesIn(damaged_cases),
                         test::CaseNameFrom<&DamagedCase::description>{});

TEST_F(BitmapFiles, PixelRowsCutShortLoadAndDrawWithTheMissingRowsAsColourZero)
{
    writers::TBitmapDescription bitmap = test::four_by_two_8_bit();
    // Rows are stored bottom-up, so six bytes hold the bottom row 0 1 2 3 and the first two
    // pixels, 3 2, of the top row.
    bitmap.pixels.resize(6); // the top row lacks its last two pixels
    TMemoryBlock block;
    ASSERT_EQ(load_bitmap_data(writers::bitmap_file_bytes(bitmap), "cut.bmp", false, block),
              bitmap_load::ok);
    const QImage image = dib_to_image(block);
    ASSERT_EQ(image.size(), QSize(4, 2));
    // Colour 3 is blue and colour 2 green; the two pixels that are missing take colour 0, black.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0xFF));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0xFF, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 0));
}

TEST_F(BitmapFiles, RunLengthFileComesOutExpanded)
{
    writers::TBitmapDescription bitmap = test::four_by_two_8_bit();
    const Bytes rows = {0, 1, 2, 3, 3, 2, 1, 0};
    bitmap.compression = dib::compression_rle8;
    bitmap.pixels = writers::rle8_encode(rows, 4, 2);
    // The header of a run-length file gives the length of the encoded bytes, not the eight bytes
    // of the expanded rows.
    bitmap.size_image = static_cast<std::uint32_t>(bitmap.pixels.size());
    TMemoryBlock block;
    ASSERT_EQ(load_bitmap_file(write("rle.bmp", writers::bitmap_file_bytes(bitmap)), false, block),
              bitmap_load::ok);
    // The whole block is compared, so the header has to change along with the pixels: no
    // compression, and an image size of 8 again.
    EXPECT_EQ(block, test::packed(test::four_by_two_8_bit()));
}

TEST_F(BitmapFiles, CompressedFormatFileLoadsAsACfBlockOfTheWholeFile)
{
    const Bytes file = writers::bitmap_file_bytes(test::four_by_two_8_bit());
    const std::string name = folder_.file("map.xxx");
    writers::write_compressed_file(name, file);
    TMemoryBlock block;
    ASSERT_EQ(load_dib_file(name, false, block), bitmap_load::ok);
    // The two letters come before the complete file, its 14-byte file header included, unlike the
    // block of a plain file.
    ASSERT_EQ(block.size(), file.size() + 2);
    EXPECT_EQ(block[0], 'C');
    EXPECT_EQ(block[1], 'F');
    EXPECT_TRUE(std::equal(file.begin(), file.end(), block.begin() + 2));
    // Drawing has to step over the letters and the file header. The last pixel of the bottom row
    // is colour 3, blue.
    EXPECT_EQ(dib_to_image(block).pixel(3, 1), qRgb(0, 0, 0xFF));
}

TEST_F(BitmapFiles, CompressedRunLengthFileComesOutExpandedWithoutTheCfPrefix)
{
    writers::TBitmapDescription bitmap = test::four_by_two_8_bit();
    const Bytes rows = {0, 1, 2, 3, 3, 2, 1, 0};
    bitmap.compression = dib::compression_rle8;
    bitmap.pixels = writers::rle8_encode(rows, 4, 2);
    const std::string name = folder_.file("map.bmp");
    writers::write_compressed_file(name, writers::bitmap_file_bytes(bitmap));
    TMemoryBlock block;
    ASSERT_EQ(load_dib_file(name, false, block), bitmap_load::ok);
    // Expanding the rows builds a new packed bitmap, so the result is the same as for the
    // uncompressed file, without letters or file header.
    EXPECT_EQ(block, test::packed(test::four_by_two_8_bit()));
}

TEST_F(BitmapFiles, DibReaderTakesPlainFilesAndPassesOnTheCompressedFormatsErrors)
{
    const Bytes file = writers::bitmap_file_bytes(test::four_by_two_8_bit());
    TMemoryBlock block;
    EXPECT_EQ(load_dib_file(write("plain.bmp", file), false, block), bitmap_load::ok);
    EXPECT_EQ(block, test::packed(file));

    // A valid header and a code stream of one single byte, which no stream can be.
    Bytes compressed = writers::compress_to_file_bytes(file);
    compressed.resize(lzw::header_size + 1);
    // The decompressor's own code reaches the caller unchanged and is not turned into one of the
    // bitmap codes. The block still holds the plain file from above, so the next check also shows
    // that it is cleared.
    EXPECT_EQ(load_dib_file(write("bad.bmp", compressed), false, block), lzw::error_decompress);
    EXPECT_TRUE(block.empty());

    EXPECT_EQ(load_dib_file(folder_.file("missing.bmp"), false, block), bitmap_load::cannot_open);
}

// The decompression itself succeeds; the text it gives lacks the letters BM and is refused for
// that, with one message for the whole load.
TEST_F(BitmapFiles, CompressedFileHoldingNoBitmapIsNotABitmap)
{
    const std::string text = "Turdus merula sings at dawn.";
    const std::string name = folder_.file("text.bmp");
    writers::write_compressed_file(name, Bytes(text.begin(), text.end()));
    TMemoryBlock block;
    EXPECT_EQ(load_dib_file(name, true, block), bitmap_load::not_a_bitmap);
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(messages_.shown().size(), 1u);
}

} // namespace
} // namespace velmora
