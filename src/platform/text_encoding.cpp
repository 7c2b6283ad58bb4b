/*
 * Converts between Windows-1252 and UTF-8 one character at a time, with Unicode code points in the
 * middle. One table serves both directions for bytes 0x80 to 0x9F: it is indexed when decoding and
 * searched when encoding. The strict UTF-8 decoder does double duty, since the path functions also
 * use it to decide whether a path is UTF-8 at all.
 */
#include "platform/text_encoding.h"

#include <array>
#include <cstdint>

namespace velmora
{

namespace
{
// The characters of bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t cp1252_char(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return high_controls[byte - 0x80];
    return byte;
}

void append_utf8(std::string& out, char32_t c)
{
    // The euro sign, byte 0x80, is U+20AC and takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02,
    // 0x80 | 0x2C, giving E2 82 AC.
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        // Every character of the code page lies below U+10000.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char cp1252_byte(char32_t c)
{
    // U+0080 to U+009F are left out of the direct range because most of those bytes stand for
    // other characters; the five undefined ones are found in the table under their own value.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        if (high_controls[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Decodes one character starting at pos and moves pos past it; a malformed sequence gives an
// invalid value and moves past its first byte only.
constexpr char32_t invalid = 0xFFFFFFFF;

char32_t next_utf8_char(const std::string& s, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    int length = 0;
    char32_t c = 0;
    // The lowest code point that needs this length. C1 81 would decode to 0x41, which is below
    // 0x80, so this overlong form is rejected.
    char32_t smallest = 0;
    if (lead < 0x80)
    {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        c = lead & 0x1F;
        smallest = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        c = lead & 0x0F;
        smallest = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        c = lead & 0x07;
        smallest = 0x10000;
    }
    else
    {
        ++pos;
        return invalid;
    }
    // Checked before any following byte is read, so a sequence cut off at the end of the string
    // never indexes past it.
    if (pos + length > s.size())
    {
        ++pos;
        return invalid;
    }
    for (int i = 1; i < length; ++i)
    {
        const auto follow = static_cast<unsigned char>(s[pos + i]);
        if ((follow & 0xC0) != 0x80)
        {
            ++pos;
            return invalid;
        }
        c = (c << 6) | (follow & 0x3F);
    }
    // Surrogates and values above U+10FFFF are not characters in UTF-8, even when their bytes are
    // well formed.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    {
        ++pos;
        return invalid;
    }
    pos += length;
    return c;
}
} // namespace

std::string cp1252_to_utf8(const std::string& cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (const char byte : cp1252)
        append_utf8(out, cp1252_char(static_cast<unsigned char>(byte)));
    return out;
}

std::string utf8_to_cp1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size())
    {
        // A malformed sequence advances by one byte, so E2 82 at the end of the text becomes two
        // question marks.
        const char32_t c = next_utf8_char(utf8, pos);
        out += c == invalid ? '?' : cp1252_byte(c);
    }
    return out;
}

namespace
{
bool is_utf8(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size())
        if (next_utf8_char(text, pos) == invalid)
            return false;
    return true;
}
} // namespace

std::string path_as_text(const std::string& path)
{
    // A lone byte E9 is not valid UTF-8, so such a path is returned unchanged, while C3 A9 is
    // converted to E9.
    return is_utf8(path) ? utf8_to_cp1252(path) : path;
}

std::string path_as_utf8(const std::string& path)
{
    return is_utf8(path) ? path : cp1252_to_utf8(path);
}

} // namespace velmora
