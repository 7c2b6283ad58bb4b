/*
 * Puts a picture into its scrambled form, a marker followed by the picture with bytes inverted at
 * a fixed stride, and writes that to a file.
 */
#include "writers/picture_scrambler.h"

#include "data/format_constants.h"
#include "writers/binary_file_writer.h"

#include <algorithm>
#include <string_view>

namespace velmora::writers
{

std::vector<std::uint8_t> scramble_picture(std::span<const std::uint8_t> picture)
{
    const std::string_view marker = disc_format::picture_scramble_marker;
    const std::size_t start = marker.size();
    std::vector<std::uint8_t> bytes(start + picture.size());
    std::copy(marker.begin(), marker.end(), bytes.begin());
    std::copy(picture.begin(), picture.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
    // Counting starts after the marker, which stays readable. Inverting is its own inverse, so the
    // same pass over the same positions restores the picture. An empty picture gives the marker
    // alone.
    for (std::size_t i = start; i < bytes.size(); i += disc_format::picture_stride)
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    return bytes;
}

void write_scrambled_picture(const std::string& path, std::span<const std::uint8_t> picture)
{
    write_whole_file(path, scramble_picture(picture));
}

} // namespace velmora::writers
