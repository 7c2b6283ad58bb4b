/*
 * Checks a reader and a test-side writer for a compressed file format built on 12-bit LZW codes.
 * Most tests build a file in memory, either through the whole writer or from hand-made codes
 * joined to a header, damage a chosen field where needed, and read it back into a memory block.
 * They then compare three things: the returned code, the block, which holds "CF" before the data,
 * and the message boxes the fixture recorded. The boolean passed to the reader turns some messages
 * on or off, while others appear either way, so several tests read the same input twice and clear
 * the recorded messages in between.
 */
#include "data/lzw.h"
#include "support/bytes.h"
#include "support/case_names.h"
#include "support/test_support.h"
#include "writers/lzw_compressor.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace velmora
{
namespace
{

using test::Bytes;
using test::bytes_of;
using test::text_of;
using writers::compress_to_file_bytes;
using writers::compressed_file_header;
using writers::lzw_encode;
using writers::lzw_pack_codes;

// The same seed gives the same bytes in each run, because the standard fixes the output of
// mt19937. A failure can therefore be repeated. One draw gives one byte, its low 8 bits.
Bytes random_bytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(generator());
    return bytes;
}

// A picture-like input: long runs with a little noise, rows that repeat with small changes.
Bytes bitmap_like(std::size_t size)
{
    Bytes bytes(size);
    // Rows are 640 bytes wide. Byte 700 is column 60 of row 1 and becomes 0xFF; byte 1000 is
    // column 360 of the same row and becomes 1 % 7 = 1. The pattern repeats after 7 rows, 4480
    // bytes.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i % 640) < 320 ? 0xFF : (i / 640) % 7);
    return bytes;
}

// Builds the block the reader is expected to return: the two bytes "CF", then the data. Sizes and
// positions in a block are therefore 2 more than in the data, and empty data still gives a block
// of 2 bytes.
Bytes with_cf(const Bytes& data)
{
    Bytes block = {'C', 'F'};
    block.insert(block.end(), data.begin(), data.end());
    return block;
}

// The announced size is written as given and not compared with the stream, so a test can announce
// more bytes than the stream yields.
Bytes file_of(std::uint64_t size, const Bytes& stream, const std::string& version = "1")
{
    Bytes bytes = compressed_file_header(size, version);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

// The code the table gives a single byte.
std::uint16_t code_of(std::uint8_t c)
{
    // A single byte is looked up as a string without a prefix, which no_code stands for.
    LZW_TCodeTable table;
    return table.find(lzw::no_code, c);
}

// Codes of a run of one byte in which every code is the one being defined (KwKwK each time),
// so code k stands for k+1 bytes.
std::vector<std::uint16_t> growing_run_codes(std::uint8_t c, std::size_t count)
{
    LZW_TCodeTable table;
    std::vector<std::uint16_t> codes = {table.find(lzw::no_code, c)};
    // Each new string is the previous one plus the same byte, so its code is used right after the
    // step that defines it. The count must stay within what the table can take: 1 first code and
    // 3840 added ones. Beyond that add_string gives no_code, which is no usable code.
    while (codes.size() < count)
        codes.push_back(table.add_string(codes.back(), c));
    return codes;
}

// Gives each test its own message recorder and temporary directory, so messages and files from one
// test are not seen by the next.
class LzwTest : public ::testing::Test
{
  protected:
    // Keeps the order in which the boxes were shown but drops their flags; tests that care about
    // flags look at messages.shown() directly.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const auto& box : messages.shown())
            result.push_back(box.text);
        return result;
    }

    test::ScriptedMessages messages;
    test::TempDir dir;
};

struct RoundTripCase
{
    const char* name;
    Bytes data;
};

// GoogleTest finds this through the argument's namespace and prints the case name in reports.
// Without it the report would show the object in GoogleTest's default form.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class LzwRoundTrip : public LzwTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

// Reads the same data once from a file and once from memory and expects equal blocks, so the two
// entry points can't drift apart. Messages are turned on, so an empty list means that nothing was
// reported at all.
TEST_P(LzwRoundTrip, WriterOutputReadsBackExactly)
{
    const Bytes& data = GetParam().data;
    const std::string path = dir.file("data.cmp");
    writers::write_compressed_file(path, data);

    EXPECT_TRUE(is_compressed_file(path));
    TMemoryBlock block;
    EXPECT_EQ(read_compressed_file_into_memory(path, true, block), lzw::no_error);
    EXPECT_EQ(block, with_cf(data));

    TMemoryBlock from_memory;
    EXPECT_EQ(read_compressed_data_into_memory(compress_to_file_bytes(data), true, from_memory),
              lzw::no_error);
    EXPECT_EQ(from_memory, block);
    EXPECT_TRUE(messages.shown().empty());
}

// LongRun has to be this long to reach the limit. If each code covers one byte more than the last,
// k codes cover k * (k + 1) / 2 bytes, so strings of 1000 bytes come after 500,500 bytes. Without
// a cap in the writer, 1,500,000 bytes would lead to strings of about 1731 bytes, more than the
// reader accepts.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LzwRoundTrip,
    ::testing::Values(RoundTripCase{"Empty", {}}, RoundTripCase{"OneByte", {0x42}},
                      RoundTripCase{"Small", bytes_of("TOBEORNOTTOBEORTOBEORNOT#")},
                      RoundTripCase{"TwoEqualBytes", bytes_of("aa")},
                      RoundTripCase{"KwKwKInText", bytes_of("abababababababab")},
                      RoundTripCase{"EveryByteValue",
                                    []
                                    {
                                        Bytes b(256);
                                        for (int i = 0; i < 256; ++i)
                                            b[static_cast<std::size_t>(i)] =
                                                static_cast<std::uint8_t>(i);
                                        return b;
                                    }()},
                      RoundTripCase{"LargeRandom", random_bytes(300'000, 7)},
                      // One byte repeated: strings grow until they reach the reader's limit.
                      RoundTripCase{"LongRun", Bytes(1'500'000, 0xFF)},
                      RoundTripCase{"BitmapLike", bitmap_like(700'000)}),
    test::CaseName{});

TEST_F(LzwTest, TableOf4096EntriesHolds3840AddedStringsThenStopsGrowing)
{
    LZW_TCodeTable table;
    EXPECT_EQ(table.free_entries(), lzw::table_size - 256);
    std::uint16_t previous = code_of('x');
    // The byte wraps after 255, so i = 256 adds byte 0 again. The entry is still new, because its
    // prefix is the string added just before and not an earlier one.
    for (std::size_t i = 0; i < lzw::table_size - 256; ++i)
    {
        const std::uint16_t added = table.add_string(previous, static_cast<std::uint8_t>(i));
        ASSERT_NE(added, lzw::no_code) << "entry " << i;
        EXPECT_EQ(table.find(previous, static_cast<std::uint8_t>(i)), added);
        previous = added;
    }
    EXPECT_EQ(table.free_entries(), 0u);
    // A full table refuses the new string by returning no_code, and the lookup after it shows that
    // the refused string was not stored.
    EXPECT_EQ(table.add_string(previous, 'y'), lzw::no_code);
    EXPECT_EQ(table.find(previous, 'y'), lzw::no_code);
}

TEST_F(LzwTest, DecodingGoesOnWithTheFullTable)
{
    // Varied input far longer than it takes to fill the table: thousands of codes are read
    // after the last string was added.
    Bytes data = random_bytes(60'000, 11);
    const Bytes text = bytes_of("the same words come back again and again ");
    for (int i = 0; i < 2000; ++i)
        data.insert(data.end(), text.begin(), text.end());
    // At most 3840 strings fit beside the 256 single bytes. With more than 11,520 codes, over
    // 7,680 of them are handled without adding a string. The assertion keeps the test from passing
    // on input that became too short to show this.
    const auto codes = lzw_encode(data);
    ASSERT_GT(codes.size(), 3 * (lzw::table_size - 256));

    TMemoryBlock block;
    EXPECT_EQ(read_compressed_data_into_memory(compress_to_file_bytes(data), true, block),
              lzw::no_error);
    EXPECT_EQ(block, with_cf(data));
}

TEST_F(LzwTest, CodeBeingDefinedIsPreviousStringAndItsFirstCharacter)
{
    // After "a" and "b" the reader defines its next string when it reads the next code; reading
    // exactly that code ("b" + "b") must give the previous string and its own first character.
    LZW_TCodeTable table;
    const std::uint16_t a = table.find(lzw::no_code, 'a');
    const std::uint16_t b = table.find(lzw::no_code, 'b');
    const std::uint16_t ab = table.add_string(a, 'b'); // added on reading b
    const std::uint16_t bb = table.add_string(b, 'b'); // being defined when it is read
    // The codes stand for "a", "b", "bb" and "ab", together "abbbab". The last one checks that the
    // string defined earlier is still right after the special case.
    const std::vector<std::uint16_t> codes = {a, b, bb, ab};
    const Bytes expected = bytes_of("abbbab");

    TMemoryBlock block;
    EXPECT_EQ(read_compressed_data_into_memory(file_of(expected.size(), lzw_pack_codes(codes)),
                                               true, block),
              lzw::no_error);
    EXPECT_EQ(text_of(block), "CF" + text_of(expected));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LzwTest, RunOfUndefinedCodesGrowsOneByteEach)
{
    const auto codes = growing_run_codes('z', 10);
    // The ten codes stand for 1, 2, ... 10 bytes, 55 in all.
    const std::size_t size = 10 * 11 / 2;
    TMemoryBlock block;
    EXPECT_EQ(read_compressed_data_into_memory(file_of(size, lzw_pack_codes(codes)), true, block),
              lzw::no_error);
    EXPECT_EQ(text_of(block), "CF" + std::string(size, 'z'));
}

// A string that is too long ends decoding with an error, but the block keeps its full size and the
// bytes decoded so far. The announced size is 1100 * 1101 / 2 = 605,550, so the block has 605,552
// bytes.
TEST_F(LzwTest, StringLongerThanTheStackStopsWithStackFull)
{
    // Code k of the run stands for k+1 bytes; the 1002nd needs more than 1000 stacked bytes.
    const std::size_t count = 1100;
    const auto codes = growing_run_codes('q', count);
    const std::size_t size = count * (count + 1) / 2;
    TMemoryBlock block;
    EXPECT_EQ(read_compressed_data_into_memory(file_of(size, lzw_pack_codes(codes)), true, block),
              lzw::error_decompress);
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Compression Stack full",
                           "read_compressed_file_into_memory(): error when decompressing",
                           "read_compressed_file_into_memory(): error"}));
    EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
    EXPECT_EQ(messages.shown()[2].flags, mb::ok);
    // Codes 0 to 1001 (1 to 1002 bytes) were written; the failing one added nothing.
    const std::size_t written = 1002 * 1003 / 2;
    ASSERT_EQ(block.size(), size + 2);
    EXPECT_EQ(block[2 + written - 1], 'q');
    EXPECT_EQ(block[2 + written], 0);
}

struct HeaderCase
{
    const char* name;
    // Copied to the start of a field filled with spaces. It must not be longer than
    // number_field_length, or the copy would overwrite the bytes behind the field.
    std::string version_field;
    bool valid;
    // Must not be null for an invalid case, because the test reads its first character; an empty
    // string means no message before the final one.
    const char* message; // shown when messages are on, before "...: error"
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class LzwHeader : public LzwTest, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(LzwHeader, VersionField)
{
    const Bytes data = bytes_of("header test");
    Bytes file = compress_to_file_bytes(data);
    // Clears the writer's own version first, so that none of its characters remain beside a
    // shorter text.
    std::memset(file.data() + lzw::version_offset, ' ', lzw::number_field_length);
    std::memcpy(file.data() + lzw::version_offset, GetParam().version_field.data(),
                GetParam().version_field.size());
    const std::string path = dir.write("v.cmp", text_of(file));

    // The check alone shows no message, even for a bad version; only the reader reports it.
    EXPECT_EQ(is_compressed_file(path), GetParam().valid);
    EXPECT_TRUE(messages.shown().empty());
    TMemoryBlock block;
    const int code = read_compressed_file_into_memory(path, true, block);
    if (GetParam().valid)
    {
        EXPECT_EQ(code, lzw::no_error);
        EXPECT_EQ(block, with_cf(data));
        EXPECT_TRUE(messages.shown().empty());
        return;
    }
    EXPECT_EQ(code, lzw::error_header);
    std::vector<std::string> expected;
    if (*GetParam().message)
        expected.push_back(GetParam().message);
    expected.push_back("read_compressed_file_into_memory(): error");
    EXPECT_EQ(texts(), expected);

    // With messages off the same file gives the same code, but silently. The list is cleared first
    // because it still holds the messages of the first read.
    messages.clear();
    EXPECT_EQ(read_compressed_file_into_memory(path, false, block), lzw::error_header);
    EXPECT_TRUE(messages.shown().empty());
}

// Versions 1 and 100 are accepted, and spaces may stand before, after or even between the digits:
// "1 0 0" counts as 100. A number that is not accepted and a text that is no number give different
// messages.
INSTANTIATE_TEST_SUITE_P(
    Versions, LzwHeader,
    ::testing::Values(HeaderCase{"One", "1", true, ""},
                      HeaderCase{"HundredWithSpaces", "1 0 0", true, ""},
                      HeaderCase{"PaddedHundred", "  100      ", true, ""},
                      HeaderCase{"HundredAndOne", "101", false,
                                 "version of compressed file can not be used!"},
                      HeaderCase{"Letters", "v1", false, "strange error in compressed file!"},
                      HeaderCase{"Blank", "", false, "strange error in compressed file!"}),
    test::CaseName{});

// Three kinds of damage are tried: one changed signature byte, a letter within the size, and a
// file one byte shorter than the header. Unlike a bad version, they give only the final message,
// and the block stays empty.
TEST_F(LzwTest, FilesThatAreNotInTheFormat)
{
    const Bytes good = compress_to_file_bytes(bytes_of("some data"));
    Bytes wrong_signature = good;
    wrong_signature[0] = 't';
    Bytes bad_size = good;
    std::memcpy(bad_size.data() + lzw::size_offset, "    12x4   ", lzw::number_field_length);
    const Bytes short_file(good.begin(), good.begin() + lzw::header_size - 1);

    for (const Bytes& file : {wrong_signature, bad_size, short_file})
    {
        const std::string path = dir.write("bad.cmp", text_of(file));
        EXPECT_FALSE(is_compressed_file(path));
        EXPECT_FALSE(is_compressed_data(file));
        messages.clear();
        TMemoryBlock block;
        EXPECT_EQ(read_compressed_file_into_memory(path, true, block), lzw::error_header);
        EXPECT_TRUE(block.empty());
        EXPECT_EQ(texts(), std::vector<std::string>{"read_compressed_file_into_memory(): error"});
    }
    EXPECT_FALSE(is_compressed_file(dir.file("missing.cmp")));
    // A directory is answered with false, like a missing file.
    EXPECT_FALSE(is_compressed_file(dir.path().string()));
}

TEST_F(LzwTest, SizeFieldEndsAtZeroByte)
{
    const Bytes data = bytes_of("12345");
    Bytes file = compress_to_file_bytes(data);
    // The explicit length matters: the copy has to go on past the zero byte to put the x
    // characters behind it. If the reader didn't stop at the zero, they would make the size
    // invalid, as the letter in "12x4" does.
    std::memcpy(file.data() + lzw::size_offset, "5\0xxxxxxxxx", lzw::number_field_length);
    TMemoryBlock block;
    EXPECT_EQ(read_compressed_data_into_memory(file, true, block), lzw::no_error);
    EXPECT_EQ(block, with_cf(data));
}

TEST_F(LzwTest, MissingFileGivesOpenError)
{
    const std::string path = dir.file("none.cmp");
    TMemoryBlock block;
    EXPECT_EQ(read_compressed_file_into_memory(path, true, block), lzw::error_open);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"open_in_and_out_files(): error opening file \"" + path +
                                            "\" for input.",
                                        "read_compressed_file_into_memory(): file open error"}));
    EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
    EXPECT_EQ(messages.shown()[1].flags, mb::ok);

    messages.clear();
    // A directory counts as a file that can't be opened, and with messages off neither message
    // appears.
    EXPECT_EQ(read_compressed_file_into_memory(dir.path().string(), false, block), lzw::error_open);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LzwTest, ReadErrorIsReportedAlways)
{
    // Reading the start of this process's memory fails with an I/O error.
    TMemoryBlock block;
    const int code = read_compressed_file_into_memory("/proc/self/mem", false, block);
    // The read error is reported even though messages are off, so an empty list means that the
    // system gave no such error and there is nothing to test.
    if (messages.shown().empty())
        GTEST_SKIP() << "/proc/self/mem gives no read error here";
    EXPECT_EQ(code, lzw::error_read);
    EXPECT_EQ(texts(), std::vector<std::string>{"read_bytes_from_file(): read error"});
    EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
}

TEST_F(LzwTest, StreamLengthOneMoreThanMultipleOfThree)
{
    const Bytes data = bytes_of("abcdefgh");
    Bytes file = compress_to_file_bytes(data);
    // Two codes take 3 bytes and a single last code takes 2, so a stream length leaves 0 or 2 when
    // divided by 3. A remainder of 1 is 8 bits, too few for a 12-bit code. Zeros are added until
    // that remainder is reached.
    while ((file.size() - lzw::header_size) % 3 != 1)
        file.push_back(0);

    TMemoryBlock block;
    EXPECT_EQ(read_compressed_data_into_memory(file, true, block), lzw::error_decompress);
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Compression: error 1",
                           "read_compressed_file_into_memory(): error when decompressing",
                           "read_compressed_file_into_memory(): error"}));
    EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);

    messages.clear();
    EXPECT_EQ(read_compressed_data_into_memory(file, false, block), lzw::error_decompress);
    // The message about the stream itself appears with messages off too; the two general ones that
    // follow it do not.
    EXPECT_EQ(texts(), std::vector<std::string>{"Compression: error 1"});
}

TEST_F(LzwTest, TruncatedStreamLeavesZerosAndSaysSo)
{
    const Bytes data = random_bytes(5000, 3);
    Bytes file = compress_to_file_bytes(data);
    file.resize(lzw::header_size + 3 * 300); // 600 whole codes
    TMemoryBlock block;
    // A stream that ends early is not an error for the caller: the code is no_error and the block
    // has the announced size. Only the message tells that bytes are missing.
    EXPECT_EQ(read_compressed_data_into_memory(file, false, block), lzw::no_error);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "read_compressed_file_into_memory(): less bytes than expected!"});
    EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);
    ASSERT_EQ(block.size(), data.size() + 2);
    // What was decoded is right, the rest stays zero.
    std::size_t decoded = 2;
    while (decoded < block.size() && block[decoded] == data[decoded - 2])
        ++decoded;
    // Counting starts at 2 for "CF", and each of the 600 codes yields at least one byte, so the
    // count reaches at least 602. A zero in the data just past the decoded part may raise it a
    // little, which does no harm.
    EXPECT_GT(decoded, 600u);
    for (std::size_t i = decoded; i < block.size(); ++i)
        ASSERT_EQ(block[i], 0) << i;
}

TEST_F(LzwTest, MoreDataThanAnnouncedNeverPassesTheBlock)
{
    const Bytes data = bytes_of("a longer text than the header says, a longer text");
    Bytes file = compress_to_file_bytes(data);
    // Announces 10 bytes for a longer text. The first 10, "a longer t", are kept, and the surplus
    // gives an error instead of being written behind the block.
    std::memcpy(file.data() + lzw::size_offset, "         10", lzw::number_field_length);
    TMemoryBlock block;
    EXPECT_EQ(read_compressed_data_into_memory(file, true, block), lzw::error_decompress);
    EXPECT_EQ(text_of(block), "CF" + text_of(data).substr(0, 10));
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "read_compressed_file_into_memory(): error when decompressing",
                           "read_compressed_file_into_memory(): error"}));
}

TEST_F(LzwTest, SizesNoStreamCanHoldAreRefused)
{
    // Four different letters give four codes. Even if each string were one byte longer than the
    // last, they would yield 1 + 2 + 3 + 4 = 10 bytes, far below 50,000.
    const Bytes stream = lzw_pack_codes(lzw_encode(bytes_of("tiny")));
    TMemoryBlock block;
    // More than the few codes of the stream could ever yield: corrupt.
    EXPECT_EQ(read_compressed_data_into_memory(file_of(50'000, stream), false, block),
              lzw::error_decompress);
    EXPECT_TRUE(block.empty());
    // More than the program gives any picture: refused like a failed allocation.
    EXPECT_EQ(read_compressed_data_into_memory(file_of(99'999'999'999ull, stream), true, block),
              lzw::error_memory);
    EXPECT_TRUE(block.empty());
    // Only the second read left messages, so the refusal of 50,000 bytes was silent with messages
    // off. The memory message below appears in both modes.
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "read_compressed_file_into_memory(): Memory Allocation Error",
                           "read_compressed_file_into_memory(): error"}));
    EXPECT_EQ(messages.shown()[0].flags, mb::icon_stop);

    messages.clear();
    EXPECT_EQ(read_compressed_data_into_memory(file_of(99'999'999'999ull, stream), false, block),
              lzw::error_memory);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "read_compressed_file_into_memory(): Memory Allocation Error"});
}

TEST_F(LzwTest, CodesPackTwoIntoThreeBytes)
{
    // Each code is 12 bits, high bits first: 0xABC and 0x123 share the middle byte, 0xC1. A code
    // left without a partner fills its last 4 bits with zeros, so 0x456 becomes 0x45 0x60.
    EXPECT_EQ(lzw_pack_codes(std::vector<std::uint16_t>{0xABC, 0x123}), (Bytes{0xAB, 0xC1, 0x23}));
    EXPECT_EQ(lzw_pack_codes(std::vector<std::uint16_t>{0xABC, 0x123, 0x456}),
              (Bytes{0xAB, 0xC1, 0x23, 0x45, 0x60}));
}

TEST_F(LzwTest, HeaderHoldsSignatureVersionAndSize)
{
    const Bytes header = compressed_file_header(1234567, "1");
    ASSERT_EQ(header.size(), lzw::header_size);
    // The string is read up to the first zero byte, so this also shows that a zero follows the
    // signature; otherwise the next header bytes would be part of the text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data())),
              "Tolvek's compression format");
    LZW_THeader parsed;
    EXPECT_EQ(check_compressed_header(header, parsed), LZW_THeaderCheck::valid);
    EXPECT_EQ(parsed.version, 1);
    EXPECT_EQ(parsed.uncompressed_size, 1234567u);
}

} // namespace
} // namespace velmora
