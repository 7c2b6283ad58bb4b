// The bitmap readers on arbitrary file contents (plain, run-length and compressed files), and the
// drawing conversion on what they give and on the raw bytes taken as a packed bitmap block.
#include "pictures/bitmap_files.h"
#include "pictures/dib_drawing.h"
#include "pictures/rle8.h"
#include "platform/messages.h"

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

// Converting bitmaps near the loader's limit takes long; the conversion of small ones covers the
// same code.
constexpr std::size_t max_converted_pixels = std::size_t{1} << 22;

bool small_enough(std::span<const std::uint8_t> block, velmora::TDibLayout& layout)
{
    return velmora::check_packed_dib(velmora::packed_dib_of_block(block), layout) ==
               velmora::TDibCheck::valid &&
           layout.width * layout.rows <= max_converted_pixels;
}

void convert(std::span<const std::uint8_t> block)
{
    velmora::TDibLayout layout;
    if (!small_enough(block, layout))
        return;
    const QImage image = velmora::dib_to_image(block);
    if (image.isNull() || static_cast<std::size_t>(image.width()) != layout.width ||
        static_cast<std::size_t>(image.height()) != layout.rows)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentMessages messages;
    velmora::GLB_set_messages(&messages);
    const std::span<const std::uint8_t> bytes(data, size);

    velmora::TMemoryBlock block;
    const int code = velmora::load_dib_data(bytes, "fuzz.bmp", size % 2 == 0, block);
    velmora::TDibLayout layout;
    if (code == velmora::bitmap_load::ok)
    {
        if (velmora::check_packed_dib(velmora::packed_dib_of_block(block), layout) !=
                velmora::TDibCheck::valid ||
            layout.header.compression != velmora::dib::compression_rgb)
            __builtin_trap();
        convert(block);
    }
    else if (!block.empty())
        __builtin_trap();

    // The input itself as a block, as the maps hand blocks to the drawing.
    convert(bytes);
    if (small_enough(bytes, layout))
    {
        velmora::TMemoryBlock copy(bytes.begin(), bytes.end());
        velmora::expand_rle8_dib(copy);
    }
    return 0;
}
