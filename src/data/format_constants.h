#pragma once
// Constants of the disc format, fixed once here. The table and picture readers of the program and
// the writers in tools/ use only these, so a disc written by the tools is read back unchanged.

#include <cstddef>

namespace velmora::disc_format
{

// Line scrambling of the data tables. Line i of a table (after the header) is stored with the key
// (i mod line_key_period)^2; a stored byte c reads as v = (c - line_offset - key) mod
// line_modulus, raised by line_modulus when v <= line_raise_limit, low 8 bits.

// M: keys repeat every 23 lines; prime, so the key pattern never lines up with record lengths.
inline constexpr int line_key_period = 23;
// A: a fixed shift, so even the lines with key 0 are not stored as plain text.
inline constexpr int line_offset = 71;
// N: the number of byte values a table line can hold: 32..255 and, wrapped past 255, 0..9 (tab).
inline constexpr int line_modulus = 234;
// T: values 0..31 are raised by N, so a line reads back as 32..255 or 0..9, never 10..31.
inline constexpr int line_raise_limit = 31;

// A line feed inside a field is stored as this text (a table line cannot hold one).
inline constexpr const char* table_linefeed_replacer = "LINEFEED_ONLY_REPLACER";

// Scrambled pictures: the marker at the start of the file.
inline constexpr const char* picture_scramble_marker = "Scrambled";
// S: every 5th byte after the marker is inverted, starting with the first, so the picture's
// start marker is broken and no viewer shows it, while unscrambling stays one cheap pass.
inline constexpr std::size_t picture_stride = 5;

} // namespace velmora::disc_format
