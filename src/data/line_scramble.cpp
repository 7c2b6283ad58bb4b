#include "data/line_scramble.h"

#include "data/format_constants.h"

namespace velmora
{

namespace
{
using namespace disc_format;

// The plain bytes are the window T+1 .. T+N, taken modulo 256: 32..255, then 0..9 (tab).
static_assert(line_raise_limit + 1 == 32, "plain text starts at the space");
static_assert(line_modulus + line_raise_limit == 256 + '\t', "the window ends at the tab");
// Residues below 256 - N have a second byte form, so the writer can avoid NUL, LF and CR.
static_assert(256 - line_modulus > '\r', "NUL, LF and CR must have a second form");

long long key_of_line(std::size_t line_index)
{
    const auto k = static_cast<long long>(line_index % line_key_period);
    return k * k;
}
} // namespace

std::string unscramble_line(const std::string& line, std::size_t line_index)
{
    const long long key = key_of_line(line_index);
    std::string plain(line.size(), '\0');
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const long long c = static_cast<unsigned char>(line[i]);
        long long v = (c - line_offset - key) % line_modulus;
        if (v < 0)
            v += line_modulus;
        if (v <= line_raise_limit)
            v += line_modulus;
        plain[i] = static_cast<char>(v & 0xFF);
    }
    return plain;
}

bool is_storable_line_byte(unsigned char c)
{
    // The window of plain bytes wraps from 255 to 0..9; 10..31 lie outside it.
    return c <= '\t' || c > line_raise_limit;
}

} // namespace velmora
