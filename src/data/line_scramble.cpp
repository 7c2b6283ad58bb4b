#include "data/line_scramble.h"

#include "data/format_constants.h"

#include <array>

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

unsigned char plain_byte(unsigned char c, long long key)
{
    long long v = (c - line_offset - key) % line_modulus;
    if (v < 0)
        v += line_modulus;
    if (v <= line_raise_limit)
        v += line_modulus;
    return static_cast<unsigned char>(v & 0xFF);
}

// The key repeats every line_key_period lines, so each byte of a table is unscrambled by one
// look-up in the translation of its line's key.
using TTranslation = std::array<unsigned char, 256>;

const std::array<TTranslation, line_key_period>& translations()
{
    static const std::array<TTranslation, line_key_period> tables = []
    {
        std::array<TTranslation, line_key_period> t{};
        for (std::size_t line = 0; line < t.size(); ++line)
            for (int c = 0; c < 256; ++c)
                t[line][static_cast<std::size_t>(c)] =
                    plain_byte(static_cast<unsigned char>(c), key_of_line(line));
        return t;
    }();
    return tables;
}
} // namespace

std::string unscramble_line(const std::string& line, std::size_t line_index)
{
    std::string plain = line;
    unscramble_line_in_place(plain, line_index);
    return plain;
}

void unscramble_line_in_place(std::span<char> line, std::size_t line_index)
{
    const TTranslation& translation = line_unscrambling_table(line_index);
    for (char& c : line)
        c = static_cast<char>(translation[static_cast<unsigned char>(c)]);
}

const std::array<unsigned char, 256>& line_unscrambling_table(std::size_t line_index)
{
    return translations()[line_index % line_key_period];
}

bool is_storable_line_byte(unsigned char c)
{
    // The window of plain bytes wraps from 255 to 0..9; 10..31 lie outside it.
    return c <= '\t' || c > line_raise_limit;
}

} // namespace velmora
