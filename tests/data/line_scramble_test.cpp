/*
 * These tests check the per-line byte scrambling of table files from both sides: the test writer
 * scrambles, and unscramble_line must give the plain text back. The key depends only on the index
 * of the line, so writer and reader must count lines alike, from 0 at the first line after the
 * plain header. Single bytes are tried over whole key periods, hand-worked examples fix the
 * formula independently of the writer, and the last tests look at complete files.
 */
#include "data/format_constants.h"
#include "data/line_scramble.h"
#include "support/test_support.h"
#include "writers/line_scrambler.h"

#include <gtest/gtest.h>
#include <sstream>

namespace velmora
{
namespace
{

using disc_format::line_key_period;

// Covers two whole key periods and three lines more, so that the wrap back to the first key is
// crossed twice. The far index checks that large line numbers are reduced too: 100,003 mod 23 is
// 22, which gives the largest key, 484.
std::vector<std::size_t> line_indexes()
{
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < 2 * line_key_period + 3; ++i)
        indexes.push_back(i);
    indexes.push_back(100'003);
    return indexes;
}

TEST(LineScramble, EveryStorableByteRoundTripsOnEveryKey)
{
    for (const std::size_t line : line_indexes())
    {
        // Starts afresh for each line, because two plain bytes may share a stored form under
        // different keys but not under the same one.
        std::vector<bool> stored_used(256, false);
        for (int value = 0; value < 256; ++value)
        {
            const auto c = static_cast<unsigned char>(value);
            const std::string plain(1, static_cast<char>(c));
            if (!is_storable_line_byte(c))
            {
                EXPECT_THROW(writers::scramble_line(plain, line), std::invalid_argument) << value;
                continue;
            }
            const std::string stored = writers::scramble_line(plain, line);
            ASSERT_EQ(stored.size(), 1u);
            const auto s = static_cast<unsigned char>(stored[0]);
            // A zero, line feed or carriage return in the stored form would break reading the file
            // line by line.
            EXPECT_TRUE(s != '\0' && s != '\n' && s != '\r') << value << " line " << line;
            EXPECT_FALSE(stored_used[s]) << "two bytes share a stored form";
            stored_used[s] = true;
            EXPECT_EQ(unscramble_line(stored, line), plain) << value << " line " << line;
        }
    }
}

TEST(LineScramble, TableTextIsStorableButLineBreaksAndMarkupAreNot)
{
    EXPECT_TRUE(is_storable_line_byte('\t'));
    for (int c = 32; c < 256; ++c)
        EXPECT_TRUE(is_storable_line_byte(static_cast<unsigned char>(c))) << c;
    // The formula cannot yield these. Its results run from 32 to 265, and the low 8 bits of those
    // are 32 to 255 and then 0 to 9, so 10 to 31 are never reached.
    for (int c = 10; c < 32; ++c)
        EXPECT_FALSE(is_storable_line_byte(static_cast<unsigned char>(c))) << c;
}

TEST(LineScramble, WorkedExamplesOfTheFormula)
{
    // key = (i mod 23)^2; v = (c - 71 - key) mod 234, made non-negative; v <= 31 is raised by
    // 234; the low 8 bits are the plain byte. Worked by hand.
    struct Case
    {
        std::size_t line;
        unsigned char stored;
        unsigned char plain;
    };
    const Case cases[] = {
        {1, 120, 48},   // 120 - 71 - 1 = 48: '0'
        {0, 30, 193},   // 30 - 71 = -41, + 234 = 193
        {0, 100, 7},    // 29 is raised: 263, low 8 bits 7
        {24, 200, 128}, // 24 mod 23 = 1: 200 - 72 = 128
        {5, 96, 234},   // 96 - 71 - 25 = 0, raised to 234
        {22, 255, 168}, // 255 - 71 - 484 = -300 = -66 mod 234, + 234 = 168
        {3, 111, 9},    // 111 - 71 - 9 = 31, raised to 265: tab
    };
    for (const Case& c : cases)
    {
        const std::string stored(1, static_cast<char>(c.stored));
        EXPECT_EQ(unscramble_line(stored, c.line), std::string(1, static_cast<char>(c.plain)))
            << "line " << c.line << " byte " << int{c.stored};
    }
}

TEST(LineScramble, LengthNeverChanges)
{
    // Includes bytes the writer never stores, such as zero and the line breaks; the reader must
    // still turn each into exactly one byte.
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    for (const std::size_t line : line_indexes())
        EXPECT_EQ(unscramble_line(all, line).size(), all.size());
}

TEST(LineScramble, TableFileHasPlainHeaderAndScrambledCrLfLines)
{
    test::TempDir dir;
    // The empty line must still take up an index, or every later line would be read with the wrong
    // key. The line feed inside the fourth entry would split it in two, so the writer has to
    // replace it with a marker.
    const std::vector<std::string> lines = {"@#[FAMILIES]", "", "Gruidae\tcranes", "first\nsecond",
                                            "caf\xE9 \xA9 2024"};
    const std::string path = dir.file("names_sc.txt");
    writers::write_scrambled_table(path, "Velmora data table", lines);

    std::istringstream file(test::read_file(path));
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(line, "Velmora data table\r");
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        ASSERT_TRUE(std::getline(file, line)) << i;
        ASSERT_FALSE(line.empty());
        // getline removes only the line feed. The carriage return is not scrambled and must go
        // before decoding; it is also why the empty entry does not arrive as an empty string.
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        EXPECT_EQ(line.find('\0'), std::string::npos);
        std::string expected = lines[i];
        if (i == 3)
            expected = "firstLINEFEED_ONLY_REPLACERsecond";
        EXPECT_EQ(unscramble_line(line, i), expected) << i;
    }
    EXPECT_FALSE(std::getline(file, line));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(LineScramble, UnstorableLineWritesNoFile)
{
    test::TempDir dir;
    const std::string path = dir.file("bad.txt");
    // The form feed is byte 12, inside the range that cannot be stored. The good first line must
    // not leave a partial file behind.
    EXPECT_THROW(writers::write_scrambled_table(path, "h", {"ok", "bold \x0C text"}),
                 std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace velmora
