#pragma once
// The program's own bitmaps (map pictures, the pictures of the area selection frames), stored
// among its resources as bitmap files.

// The bitmap readers come before Qt, whose "emit" they use as a name.
#include "pictures/packed_dib.h"

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora
{

namespace bitmap_resource
{
inline constexpr const char* prefix = ":/BITMAP/";
}

// The packed bitmap of the program's bitmap of that name (its file without the file header);
// empty when the program has none.
std::vector<std::uint8_t> packed_dib_from_resource(const std::string& name);
// The same bitmap as an image; nullopt when the program has none.
std::optional<QImage> bitmap_from_resource(const std::string& name);

} // namespace velmora
