/*
 * Loads pictures, plain or scrambled, into the in-memory stream and checks the bytes that come
 * out. Contents that start with the marker "Scrambled" and go on after it lose the marker, and the
 * first byte of the rest and each one a stride further are inverted; other contents stay as they
 * are. Writer output is sent back through both the file and the memory load, which must agree. The
 * remaining tests cover the read position and the exception for files that cannot be read.
 */
#include "data/format_constants.h"
#include "data/scrambled_stream.h"
#include "support/bytes.h"
#include "support/test_support.h"
#include "writers/picture_scrambler.h"

#include <gtest/gtest.h>
#include <random>

namespace velmora
{
namespace
{

using test::Bytes;
using test::bytes_of;

class ScrambledStreamTest : public ::testing::Test
{
  protected:
    // Each call uses a new stream, so nothing carries over between files. Loading must leave the
    // position at 0, ready for reading from the start.
    Bytes load(const std::string& contents)
    {
        TOptionallyScrambleMemoryStream stream;
        stream.load_from_file(dir.write("picture.jpg", contents));
        EXPECT_EQ(stream.position(), 0u);
        return stream.bytes();
    }

    test::ScriptedMessages messages;
    test::TempDir dir;
};

TEST_F(ScrambledStreamTest, MarkerLengthComesFromTheMarker)
{
    EXPECT_EQ(TOptionallyScrambleMemoryStream::marker_length(), 9u);
}

TEST_F(ScrambledStreamTest, FilesWithoutAScrambledBodyComeBackUnchanged)
{
    // The length is given because the text contains zero bytes; without it the string would end
    // after the first four.
    const std::string jpeg_start("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01", 16);
    const std::vector<std::string> files = {
        "",
        "Scram",
        "Scrambled",               // the marker alone is not unscrambled
        "scrambled and then some", // the marker is case-sensitive
        "Scrambles are not markers",
        jpeg_start + std::string(1000, '\x55'),
    };
    for (const std::string& file : files)
        EXPECT_EQ(load(file), bytes_of(file)) << file;
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ScrambledStreamTest, MarkerAndOneByteGivesThatByteInverted)
{
    // The shortest scrambled body: 0x5A is 01011010, inverted 10100101, which is 0xA5.
    EXPECT_EQ(load("Scrambled\x5A"), Bytes{0xA5});
}

TEST_F(ScrambledStreamTest, EveryStrideByteFromTheFirstIsInverted)
{
    // In a body of zeros an inverted byte stands out as 0xFF. The two extra bytes put the last
    // inverted one at index 3 * stride, just before the final byte, so the end of the loop is
    // tested too.
    const Bytes result = load("Scrambled" + std::string(3 * disc_format::picture_stride + 2, '\0'));
    ASSERT_EQ(result.size(), 3 * disc_format::picture_stride + 2);
    for (std::size_t i = 0; i < result.size(); ++i)
        EXPECT_EQ(result[i], i % disc_format::picture_stride == 0 ? 0xFF : 0x00) << i;
}

TEST_F(ScrambledStreamTest, WriterOutputReadsBack)
{
    // A fixed seed gives the same pictures on every run, so a failing size can be repeated.
    std::mt19937 generator(5);
    for (const std::size_t size : {1u, 2u, 4u, 5u, 6u, 9u, 10u, 11u, 1000u, 300'001u})
    {
        Bytes picture(size);
        for (auto& b : picture)
            b = static_cast<std::uint8_t>(generator());
        const Bytes scrambled = writers::scramble_picture(picture);
        ASSERT_EQ(scrambled.size(), size + 9);
        EXPECT_EQ(std::string(scrambled.begin(), scrambled.begin() + 9), "Scrambled");
        // The ~ works on an int, so the cast back to eight bits is needed for the comparison.
        EXPECT_EQ(scrambled[9], static_cast<std::uint8_t>(~picture[0]));

        const std::string path = dir.file("written.jpg");
        writers::write_scrambled_picture(path, picture);
        TOptionallyScrambleMemoryStream stream;
        stream.load_from_file(path);
        EXPECT_EQ(stream.bytes(), picture) << size;

        TOptionallyScrambleMemoryStream in_memory;
        in_memory.load_from_bytes(scrambled);
        EXPECT_EQ(in_memory.bytes(), picture) << size;
    }
}

TEST_F(ScrambledStreamTest, ReadsFromThePositionAndStopsAtTheEnd)
{
    TOptionallyScrambleMemoryStream stream;
    stream.load_from_bytes(bytes_of("0123456789"));
    char buffer[8] = {};
    EXPECT_EQ(stream.read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // From 7 in ten bytes only three are left, so a request for eight returns 3; the next returns
    // 0 instead of failing.
    stream.set_position(7);
    EXPECT_EQ(stream.read(buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(stream.read(buffer, 8), 0u);
    // A position past the end is held at the size, here 10.
    stream.set_position(100);
    EXPECT_EQ(stream.position(), 10u);
}

TEST_F(ScrambledStreamTest, UnreadableFilesRaiseTheStreamError)
{
    TOptionallyScrambleMemoryStream stream;
    EXPECT_THROW(stream.load_from_file(dir.file("missing.jpg")), TStreamError);
    EXPECT_THROW(stream.load_from_file(dir.path().string()), TStreamError);
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace velmora
