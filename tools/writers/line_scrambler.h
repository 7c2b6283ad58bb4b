#pragma once
// Writing the disc's data tables in their scrambled line form (the inverse of unscramble_line).

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::writers
{

// The stored form of a plain line. Throws std::invalid_argument when the line holds a byte that a
// table line cannot hold (see is_storable_line_byte). The stored line never holds NUL, LF or CR.
std::string scramble_line(const std::string& plain, std::size_t line_index);

// Writes a complete table: the header line as it is, then each line scrambled by its 0-based
// index, every line ended by CR LF. A line feed inside a line is written as
// "LINEFEED_ONLY_REPLACER". Writes a temporary file first, then renames it over path.
// Throws std::invalid_argument (bad byte) or std::runtime_error (cannot write).
void write_scrambled_table(const std::string& path, const std::string& header_line,
                           const std::vector<std::string>& lines);

} // namespace velmora::writers
