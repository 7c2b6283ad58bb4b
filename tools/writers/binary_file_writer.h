#pragma once
// Writing a whole file for the format writers: a temporary file beside it, then a rename, so a
// failed write never leaves half a file.

#include <cstdint>
#include <span>
#include <string>

namespace velmora::writers
{

// Throws std::runtime_error when the file cannot be written.
void write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace velmora::writers
