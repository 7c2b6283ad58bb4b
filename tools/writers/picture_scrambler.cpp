#include "writers/picture_scrambler.h"

#include "data/format_constants.h"
#include "writers/binary_file_writer.h"

#include <cstring>

namespace velmora::writers
{

std::vector<std::uint8_t> scramble_picture(std::span<const std::uint8_t> picture)
{
    const char* marker = disc_format::picture_scramble_marker;
    std::vector<std::uint8_t> bytes(marker, marker + std::strlen(marker));
    const std::size_t start = bytes.size();
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    for (std::size_t i = start; i < bytes.size(); i += disc_format::picture_stride)
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    return bytes;
}

void write_scrambled_picture(const std::string& path, std::span<const std::uint8_t> picture)
{
    write_whole_file(path, scramble_picture(picture));
}

} // namespace velmora::writers
