/*
 * Turns plain table lines into their stored form by shifting each byte, modulo line_modulus, by an
 * amount that depends on the line's index. write_scrambled_table replaces line feeds, passes each
 * line to scramble_line and writes the result in one go; the header stays plain.
 */
#include "writers/line_scrambler.h"

#include "data/format_constants.h"
#include "data/line_scramble.h"
#include "writers/binary_file_writer.h"

#include <cstdint>
#include <span>
#include <stdexcept>

namespace velmora::writers
{

namespace
{
using namespace disc_format;

// Runs before scrambling, so a text with line feeds stays one stored line and the lines after it
// keep their index.
std::string replace_line_feeds(const std::string& line)
{
    std::string out;
    for (const char c : line)
    {
        if (c == '\n')
            out += table_linefeed_replacer;
        else
            out += c;
    }
    return out;
}

// The byte that unscrambles to plain under key: the residue it must have, written in its upper
// form (r + N) where that is a byte, so no stored byte is below 256 - N (no NUL, LF, CR).
char scramble_byte(unsigned char plain, long long key)
{
    const long long lifted = plain <= line_raise_limit ? plain + 256 : plain;
    const long long residue_of_plain = lifted % line_modulus;
    const long long r = (residue_of_plain + line_offset + key) % line_modulus;
    return static_cast<char>(r + line_modulus <= 255 ? r + line_modulus : r);
}
} // namespace

std::string scramble_line(const std::string& plain, std::size_t line_index)
{
    // The key is the square of the index within the period, so lines line_key_period apart share a
    // key.
    const auto k = static_cast<long long>(line_index % line_key_period);
    std::string stored(plain.size(), '\0');
    for (std::size_t i = 0; i < plain.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(plain[i]);
        if (!is_storable_line_byte(c))
            throw std::invalid_argument("a table line cannot hold the byte " + std::to_string(c) +
                                        " (line " + std::to_string(line_index) + ")");
        stored[i] = scramble_byte(c, k * k);
    }
    return stored;
}

void write_scrambled_table(const std::string& path, const std::string& header_line,
                           const std::vector<std::string>& lines)
{
    // A line break here would add a stored line and put every later line out of step with its key.
    if (header_line.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("a table header must be one line");
    std::string contents = header_line + "\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i)
        contents += scramble_line(replace_line_feeds(lines[i]), i) + "\r\n";

    // Everything is scrambled before this call, so a byte that cannot be stored throws before the
    // file is touched.
    write_whole_file(
        path, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
}

} // namespace velmora::writers
