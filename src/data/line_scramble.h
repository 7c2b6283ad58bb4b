#pragma once
// Unscrambling of the lines of the disc's data tables.

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace velmora
{

// The plain text of a stored line; line_index counts from 0 for the line after the header.
// Every byte reads as some byte, and the length never changes.
std::string unscramble_line(const std::string& line, std::size_t line_index);
// The same, in place.
void unscramble_line_in_place(std::span<char> line, std::size_t line_index);
// The plain byte of each stored byte of line line_index, for readers that unscramble while
// they look for the line's end.
const std::array<unsigned char, 256>& line_unscrambling_table(std::size_t line_index);

// True for the bytes a table line can hold in plain form: tab, 32..255 (and 0..8, which tables
// do not use). Line feed, carriage return and the markup characters 11..17 cannot be stored.
bool is_storable_line_byte(unsigned char c);

} // namespace velmora
