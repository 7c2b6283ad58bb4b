/*
 * Checks the small text, number, character and point helpers against tables of inputs with their
 * expected results. The decimal reader runs as a parameterised suite with one test per row, while
 * most other tests loop over a local table. Those loops use EXPECT macros, so a wrong row is
 * reported and the rows after it still run. The tests share no state and can run in any order.
 */
#include "core/utilities.h"
#include "support/case_names.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace velmora
{
namespace
{

struct DecimalCase
{
    const char* text;
    double expected;
    // GoogleTest finds this function by argument-dependent lookup; the quotes keep empty and blank
    // texts visible in its output.
    friend void PrintTo(const DecimalCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

// No row of the Numbers suite expects 99, so getting it back shows that the default was used.
constexpr double no_number = 99.0;

class DecimalFromText : public testing::TestWithParam<DecimalCase>
{
};

TEST_P(DecimalFromText, ReadsTheNumberOrGivesTheDefault)
{
    const DecimalCase& c = GetParam();
    EXPECT_DOUBLE_EQ(GLB_decimal_from_text(c.text, no_number), c.expected) << '"' << c.text << '"';
}

// "-0.5" and "-0.05" need a sign that survives a whole part of zero, and "3.05" needs the zero
// after the point to count. Blanks and tabs around the number are accepted.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DecimalFromText,
    testing::Values(DecimalCase{"-3.25", -3.25}, DecimalCase{"-0.5", -0.5}, DecimalCase{"7", 7.0},
                    DecimalCase{"-7", -7.0}, DecimalCase{"3.05", 3.05}, DecimalCase{"-0.05", -0.05},
                    DecimalCase{"12.5", 12.5}, DecimalCase{"0.125", 0.125},
                    DecimalCase{"+1.5", 1.5}, DecimalCase{" 2.5\t", 2.5},
                    DecimalCase{"-61.000", -61.0},
                    DecimalCase{"3.14159265358979323846", 3.14159265358979323846}),
    test::NumberedCaseName<&DecimalCase::text>{});

// A point needs digits on both sides, and a sign may stand only in front. The twenty nines are
// more than an unsigned 64-bit integer holds, so an overflowing whole part must give the default
// as well.
INSTANTIATE_TEST_SUITE_P(
    Malformed, DecimalFromText,
    testing::Values(DecimalCase{"1.2.3", no_number}, DecimalCase{"", no_number},
                    DecimalCase{"  ", no_number}, DecimalCase{"abc", no_number},
                    DecimalCase{"12.", no_number}, DecimalCase{".5", no_number},
                    DecimalCase{"-.5", no_number}, DecimalCase{"3.x", no_number},
                    DecimalCase{"3.-5", no_number}, DecimalCase{"3.+5", no_number},
                    DecimalCase{"3,5", no_number}, DecimalCase{"1e3", no_number},
                    DecimalCase{"99999999999999999999", no_number}),
    test::NumberedCaseName<&DecimalCase::text>{});

TEST(StringToYesNo, OnlyTrueInAnyCaseIsYes)
{
    for (const char* yes : {"TRUE", "true", "TrUe"})
        EXPECT_TRUE(GLB_string_to_yes_no(yes)) << yes;
    // The whole text has to match: a single blank before or after TRUE already means no.
    for (const char* no : {"", "Yes", "T", "1", "TRUE ", " TRUE", "FALSE", "TRUEX"})
        EXPECT_FALSE(GLB_string_to_yes_no(no)) << no;
}

TEST(ZeroPaddedNumber, PadsToTheWidth)
{
    struct Case
    {
        int number;
        int width;
        const char* expected;
    };
    // The width is a minimum that includes the minus sign: -7 at width 3 becomes "-07". INT_MIN
    // takes 11 characters, so width 12 adds one zero; its positive value doesn't fit an int.
    const Case cases[] = {{7, 3, "007"},
                          {123, 2, "123"},
                          {0, 1, "0"},
                          {0, 4, "0000"},
                          {-7, 3, "-07"},
                          {5, 0, "5"},
                          {5, -3, "5"},
                          {42, 2, "42"},
                          {INT_MIN, 12, "-02147483648"},
                          {INT_MAX, 1, "2147483647"}};
    for (const Case& c : cases)
        EXPECT_EQ(GLB_zero_padded_number(c.number, c.width), c.expected)
            << c.number << " width " << c.width;
}

TEST(FirstLetter, ChangesOnlyTheFirstLetterIncludingAccentedOnes)
{
    struct Case
    {
        std::string text;
        std::string upper;
        std::string lower;
    };
    // The texts are single-byte Windows-1252. Case pairs have no fixed distance: 0xE9 and 0xC9
    // differ by 0x20, 0x9A and 0x8A by 0x10, 0xFF and 0x9F by 0x60.
    const Case cases[] = {
        {"", "", ""},
        {"hello World", "Hello World", "hello World"},
        {"Hello", "Hello", "hello"},
        {"1abc", "1abc", "1abc"},
        {"\xE9lan", "\xC9lan", "\xE9lan"},    // e acute
        {"\xC4rger", "\xC4rger", "\xE4rger"}, // A umlaut
        {"\x9Aum", "\x8Aum", "\x9Aum"},       // s caron
        {"\xFFz", "\x9Fz", "\xFFz"},          // y diaeresis
        {"\xF7x", "\xF7x", "\xF7x"},          // division sign is no letter
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GLB_first_letter_upper(c.text), c.upper) << c.text;
        EXPECT_EQ(GLB_first_letter_lower(c.text), c.lower) << c.text;
    }
}

TEST(CopyToBuffer, CutsToOneLessThanTheSizeAndEndsWithZero)
{
    struct Case
    {
        std::size_t size;
        const char* text;
        const char* expected;
    };
    // Size 1 has room for the ending zero alone, and size 6 holds "hello" exactly.
    const Case cases[] = {{1, "hello", ""},
                          {4, "hello", "hel"},
                          {6, "hello", "hello"},
                          {10, "hello", "hello"},
                          {10, "", ""}};
    for (const Case& c : cases)
    {
        // Larger than the biggest size in the table, so that the byte just behind the span can be
        // read.
        std::array<char, 12> buffer;
        buffer.fill('#');
        GLB_copy_to_buffer(std::span<char>(buffer.data(), c.size), c.text);
        EXPECT_EQ(std::string(buffer.data()), c.expected) << "size " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer of size " << c.size;
    }
}

TEST(CopyToBuffer, LeavesAnEmptyBufferAlone)
{
    // The empty span points at this character, so even a lone ending zero would show.
    char sentinel = '#';
    GLB_copy_to_buffer(std::span<char>(&sentinel, 0), "text");
    EXPECT_EQ(sentinel, '#');
}

TEST(Characters, DigitsAndPlainLettersOnly)
{
    for (char c : {'0', '5', '9'})
        EXPECT_TRUE(GLB_is_digit(c)) << c;
    // '/' and ':' are the direct neighbours of '0' and '9' in ASCII.
    for (char c : {'/', ':', 'a', ' ', '\xB2'})
        EXPECT_FALSE(GLB_is_digit(c)) << c;
    for (char c : {'a', 'z', 'A', 'Z', 'm'})
        EXPECT_TRUE(GLB_is_letter(c)) << c;
    for (char c : {'@', '[', '`', '{', '1', '\xE9', '\xC9'})
        EXPECT_FALSE(GLB_is_letter(c)) << c;
}

TEST(MinMaxClamp, PickTheRightValue)
{
    struct Case
    {
        int a, b, c;
        int min_ab, max_ab, max_abc;
    };
    // The largest of the three stands last, first and second in turn, and the final row has equal
    // values.
    const Case cases[] = {
        {1, 2, 3, 1, 2, 3}, {3, 2, 1, 2, 3, 3}, {2, 3, 1, 2, 3, 3}, {-5, -5, -9, -5, -5, -5}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GLB_min(c.a, c.b), c.min_ab);
        EXPECT_EQ(GLB_max(c.a, c.b), c.max_ab);
        EXPECT_EQ(GLB_max3(c.a, c.b, c.c), c.max_abc);
    }
    // Arithmetic cut down to int would give -1 here.
    EXPECT_DOUBLE_EQ(GLB_min(2.5, -1.25), -1.25);

    struct ClampCase
    {
        int value, low, high, expected;
    };
    const ClampCase clamps[] = {
        {5, 1, 10, 5}, {-3, 1, 10, 1},  {11, 1, 10, 10},
        {1, 1, 10, 1}, {10, 1, 10, 10}, {5, 7, 3, 7}, // an empty range gives its low end
    };
    for (const ClampCase& c : clamps)
        EXPECT_EQ(GLB_clamp(c.value, c.low, c.high), c.expected)
            << c.value << " in " << c.low << ".." << c.high;
}

TEST(Points, DistanceAndSum)
{
    EXPECT_DOUBLE_EQ(GLB_distance({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(GLB_distance({-1, -1}, {2, 3}), 5.0);
    EXPECT_DOUBLE_EQ(GLB_distance({7, 7}, {7, 7}), 0.0);
    // The difference of the two x values, 4294967295, overflows an int, so it has to be taken in a
    // wider type.
    EXPECT_DOUBLE_EQ(GLB_distance({INT_MIN, 0}, {INT_MAX, 0}), 4294967295.0);
    EXPECT_EQ(GLB_add_points({1, -2}, {10, 20}), (TPoint{11, 18}));
}

} // namespace
} // namespace velmora
