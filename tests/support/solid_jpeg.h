#pragma once
// A JPEG file of one colour, for the tests that put pictures on the disc.

#include "support/bytes.h"
#include "writers/jpeg_writer.h"

#include <cstdint>
#include <string>

namespace velmora::test
{

inline std::string solid_jpeg(int width, int height, std::uint8_t red, std::uint8_t green,
                              std::uint8_t blue)
{
    return text_of(writers::solid_jpeg(width, height, red, green, blue));
}

} // namespace velmora::test
