/*
 * Compresses RGB pixels to a JPEG in memory through libjpeg, and makes pixels to feed it.
 * solid_jpeg fills a buffer with one colour and hands it to encode_jpeg, while photo_like_rgb only
 * returns pixels for a caller to encode. encode_jpeg follows the call order that libjpeg demands,
 * and errors from the library come out as C++ exceptions.
 */
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>

namespace velmora::writers
{

namespace
{

// libjpeg requires that error_exit does not return, and its default handler ends the process.
// Throwing meets the first rule and avoids the second.
[[noreturn]] void throw_error(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(std::string("JPEG writer: ") + message);
}

} // namespace

std::vector<std::uint8_t> encode_jpeg(std::span<const std::uint8_t> rgb, int width, int height,
                                      int quality, bool progressive)
{
    // The factors are widened before they are multiplied, so a large picture does not overflow
    // int. Surplus bytes are allowed and ignored.
    if (width <= 0 || height <= 0 ||
        rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        throw std::invalid_argument("JPEG writer: too few pixels");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress, which can already report
    // errors.
    info.err = jpeg_std_error(&errors);
    errors.error_exit = throw_error; // only our own well-formed input reaches the encoder
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and enlarges it as needed; it is ours
    // to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first. They also reset quality and
    // progression, which therefore follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // The cast is needed because libjpeg's row type is not const; compression only reads the
        // row. jpeg_write_scanlines advances next_scanline, which ends the loop.
        auto row = const_cast<JSAMPROW>(rgb.data() + std::size_t{info.next_scanline} * 3 *
                                                         static_cast<std::size_t>(width));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::vector<std::uint8_t> photo_like_rgb(int width, int height, unsigned seed)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height) * 3);
    unsigned noise = seed * 2654435761u + 1;
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            noise = noise * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the grain runs from -8 to 7. All three channels
            // of a pixel share it.
            const int grain = static_cast<int>(noise >> 28) - 8;
            const auto clamp = [](int v) {
                return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            };
            rgb[i++] = clamp(x * 255 / width + grain);
            rgb[i++] = clamp(y * 255 / height + grain + static_cast<int>(seed % 64));
            // Squares of 16 pixels alternate between 64 and 160 before the grain is added.
            rgb[i++] = clamp(((x / 16 + y / 16) % 2) * 96 + 64 + grain);
        }
    return rgb;
}

std::vector<std::uint8_t> solid_jpeg(int width, int height, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue, bool progressive)
{
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {red, green, blue});
    return encode_jpeg(rgb, width, height, 95, progressive);
}

} // namespace velmora::writers
