/*
 * Checks the conversion between Windows-1252 bytes and UTF-8, and the functions that turn a path
 * into either form. A table of pairs is converted in both directions, and a loop over all 256 byte
 * values checks that each one survives the way to UTF-8 and back. The opposite way can lose text:
 * characters without a byte in the code page and malformed input become question marks.
 */
#include "platform/text_encoding.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

struct EncodingCase
{
    const char* name;
    std::string cp1252;
    std::string utf8;
};

void PrintTo(const EncodingCase& c, std::ostream* out)
{
    *out << c.name;
}

class EncodingTest : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(EncodingTest, ConvertsBothWays)
{
    EXPECT_EQ(cp1252_to_utf8(GetParam().cp1252), GetParam().utf8);
    EXPECT_EQ(utf8_to_cp1252(GetParam().utf8), GetParam().cp1252);
}

// A literal is split where a hex digit follows an escape: unsplit, \xE7 and the letters after it
// would be read as one longer escape. Text with a NUL is given its length, since construction from
// a plain literal stops at the first NUL. Bytes without a character in the code page keep their
// value as a code point, so 0x81 becomes U+0081, the bytes C2 81.
INSTANTIATE_TEST_SUITE_P(
    Characters, EncodingTest,
    testing::Values(EncodingCase{"ascii", "Common Loon", "Common Loon"},
                    EncodingCase{"latin1",
                                 "Ca\xE7"
                                 "ador \xE9",
                                 "Ca\xC3\xA7"
                                 "ador \xC3\xA9"},
                    EncodingCase{"euro", "\x80", "\xE2\x82\xAC"},
                    EncodingCase{"quotes", "\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},
                    EncodingCase{"s_caron", "\x8A\x9A", "\xC5\xA0\xC5\xA1"},
                    EncodingCase{"y_diaeresis", "\x9F\xFF", "\xC5\xB8\xC3\xBF"},
                    EncodingCase{"undefined_bytes_kept", "\x81\x8D\x8F\x90\x9D",
                                 "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
                    EncodingCase{"markup",
                                 std::string("a\n\x0B"
                                             "b\x11",
                                             5),
                                 std::string("a\n\x0B"
                                             "b\x11",
                                             5)},
                    EncodingCase{"nul", std::string("a\0b", 3), std::string("a\0b", 3)},
                    EncodingCase{"nbsp", "\xA0", "\xC2\xA0"}, EncodingCase{"empty", "", ""}),
    test::CaseName{});

TEST(PathText, AUtf8PathBecomesTextOfTheProgramAndStaysUtf8ForLogs)
{
    struct Case
    {
        const char* path;
        const char* text;
        const char* utf8;
    };
    // The third path ends in E9, a lead byte with nothing after it, so the whole path is taken as
    // 8-bit text: it stays unchanged as text and its E9 becomes C3 A9 for logs.
    const Case cases[] = {
        {"/home/jos\xC3\xA9/\xC3\x98rnulf", "/home/jos\xE9/\xD8rnulf",
         "/home/jos\xC3\xA9/\xC3\x98rnulf"},
        {"/media/\xE4\xB8\xAD", "/media/?", "/media/\xE4\xB8\xAD"}, // beyond the code page
        {"/old/jos\xE9", "/old/jos\xE9", "/old/jos\xC3\xA9"},       // not UTF-8: 8-bit already
        {"/plain/ascii", "/plain/ascii", "/plain/ascii"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(path_as_text(c.path), c.text) << c.path;
        EXPECT_EQ(path_as_utf8(c.path), c.utf8) << c.path;
    }
}

TEST(EncodingTest, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

TEST(EncodingTest, UnmappableAndMalformedBecomeQuestionMarks)
{
    struct Case
    {
        std::string utf8;
        std::string cp1252;
    };
    // A well-formed character without a byte gives one question mark, a malformed sequence one for
    // each of its bytes: E4 B8 AD gives one, the surrogate ED A0 80 three. C2 80 is not passed
    // through as 0x80, because that byte already means the euro sign.
    const Case cases[] = {
        {"\xE4\xB8\xAD", "?"}, // a CJK character
        {"a\xF0\x9F\x90\xA6"
         "b",
         "a?b"},           // a character beyond the BMP
        {"\xC2\x80", "?"}, // C1 control with a defined byte
        {"\xFF"
         "a",
         "?a"},        // not a lead byte
        {"\xC3", "?"}, // cut off
        {"\xE2\x82"
         "x",
         "??x"},                 // cut off before a plain character
        {"\xC0\xAF", "??"},      // overlong
        {"\xED\xA0\x80", "???"}, // surrogate
        {"\x80", "?"},           // lone continuation byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_to_cp1252(c.utf8), c.cp1252) << testing::PrintToString(c.utf8);
}

} // namespace
} // namespace velmora
