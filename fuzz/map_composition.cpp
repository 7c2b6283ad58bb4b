// A distribution drawing from arbitrary file contents laid over a map picture: the bitmap
// readers, the stretching into the drawing's frame (partly outside the map area), the merge
// of the range's colours and the small-range test.
#include "pictures/bitmap_files.h"
#include "pictures/dib_drawing.h"
#include "platform/messages.h"
// clang-format off
#include "maps/map_composition.h"
// clang-format on

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <span>

namespace
{
class SilentMessages final : public velmora::TMessages
{
  public:
    int show(const std::string&, const std::string&, int flags) override
    {
        return velmora::mb::default_answer(flags);
    }
};

// Drawings larger than this are refused here; the disc's drawings are far smaller.
constexpr std::size_t max_drawing_pixels = std::size_t{1} << 20;
constexpr int map_size = 48;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentMessages messages;
    velmora::GLB_set_messages(&messages);
    if (size < 4)
        return 0;
    // The first bytes place the drawing's frame, which may reach past the map area.
    const QRect target(int(data[0] % 64) - 8, int(data[1] % 64) - 8, int(data[2] % 80),
                       int(data[3] % 80));
    const std::span<const std::uint8_t> file(data + 4, size - 4);
    velmora::TMemoryBlock block;
    if (velmora::load_dib_data(file, "drawing.bmp", false, block) != velmora::bitmap_load::ok)
        return 0;
    velmora::TDibLayout layout;
    if (velmora::check_packed_dib(velmora::packed_dib_of_block(block), layout) !=
            velmora::TDibCheck::valid ||
        layout.width * layout.rows > max_drawing_pixels)
        return 0;
    const QRect map_area(2, 2, map_size - 10, map_size - 4);
    const QImage layer = velmora::distribution_layer(QSize(map_size, map_size),
                                                     {{block, (size % 2) == 0, target, map_area}});
    QImage picture(map_size, map_size, QImage::Format_RGB32);
    picture.fill(qRgb(200, 180, 160));
    velmora::merge_distribution(picture, layer);
    // Only the map area of the layer may change.
    for (int y = 0; y < map_size; ++y)
        for (int x = 0; x < map_size; ++x)
            if (!map_area.contains(x, y) && layer.pixel(x, y) != qRgb(255, 255, 255))
                __builtin_trap();
    (void)velmora::range_too_small_to_see(layer, map_size / 2);
    velmora::draw_marker(picture, QPoint(data[0] % map_size, data[1] % map_size), Qt::black,
                         size % 3 == 0);
    return 0;
}
