#pragma once
// Bytes as the program's readers and writers take them, and the same bytes as the text of a
// file. No test framework here: the fuzz targets use it too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test
{

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The bytes from `from` up to `to` (the end at the most) as text.
inline std::string text_of(const Bytes& bytes, std::size_t from = 0,
                           std::size_t to = std::string::npos)
{
    to = std::min(to, bytes.size());
    return from >= to ? std::string() : std::string(bytes.begin() + from, bytes.begin() + to);
}

} // namespace velmora::test
