#pragma once
// Writing photographs in the scrambled form that TOptionallyScrambleMemoryStream reads.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora::writers
{

// The marker "Scrambled", then the picture with every picture_stride-th byte inverted, starting
// with its first byte.
std::vector<std::uint8_t> scramble_picture(std::span<const std::uint8_t> picture);

// Writes the scrambled form of picture to path (temporary file, then rename).
// Throws std::runtime_error when it cannot write.
void write_scrambled_picture(const std::string& path, std::span<const std::uint8_t> picture);

} // namespace velmora::writers
