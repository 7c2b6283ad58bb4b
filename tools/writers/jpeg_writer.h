#pragma once
// Writing JPEG pictures (thumbnails, photographs) through libjpeg-turbo.

#include <cstdint>
#include <span>
#include <vector>

namespace velmora::writers
{

// A JPEG of width x height pixels given as R, G, B bytes, row after row.
std::vector<std::uint8_t> encode_jpeg(std::span<const std::uint8_t> rgb, int width, int height,
                                      int quality = 85, bool progressive = false);

// A JPEG of one colour (quality 95, so the colour comes back within a few steps).
std::vector<std::uint8_t> solid_jpeg(int width, int height, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue, bool progressive = false);

// A picture with the texture of a photograph (smooth shades with fine detail), R, G, B bytes;
// the same seed gives the same picture.
std::vector<std::uint8_t> photo_like_rgb(int width, int height, unsigned seed);

} // namespace velmora::writers
