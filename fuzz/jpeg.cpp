// The JPEG decoder on arbitrary data, at the thumbnail scales and at full size.
#include "pictures/jpeg_pictures.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace
{
// Full-size decodes of pictures near the decoder's limit take long; small ones cover the code.
constexpr std::int64_t max_full_pixels = std::int64_t{1} << 22;

void check(const std::optional<velmora::TJpegPicture>& picture, QSize wanted)
{
    if (!picture)
        return;
    const QSize expected = velmora::jpeg_scaled_size(picture->full_size, picture->scale);
    if (picture->image.size() != expected)
        __builtin_trap();
    if (!wanted.isEmpty() && picture->scale.numerator < velmora::jpeg::scale_denominator &&
        (expected.width() < wanted.width() || expected.height() < wanted.height()))
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const QSize smallest(1, 1);
    const std::optional<velmora::TJpegPicture> eighth = velmora::decode_jpeg(bytes, smallest);
    check(eighth, smallest);
    if (!eighth)
        return 0;
    const QSize full = eighth->full_size;
    if (std::int64_t{full.width()} * full.height() > max_full_pixels)
        return 0;
    for (const QSize wanted : {QSize(full.width() / 4, full.height() / 4), QSize(64, 48), QSize()})
        check(velmora::decode_jpeg(bytes, wanted), wanted);
    return 0;
}
