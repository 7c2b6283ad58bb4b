/*
 * Decodes JPEG data from memory, a file or a program resource into 32-bit images, optionally
 * reduced while decoding. The loaders fetch the bytes and pass them to decode_jpeg, which owns the
 * decompression state, the result and the row buffer, and calls decode to drive libjpeg. Errors
 * inside libjpeg come back by longjmp to the setjmp in decode, so whatever needs destroying must
 * belong to decode_jpeg. Failures reach callers as an empty optional.
 */
#include "pictures/jpeg_pictures.h"

#include "data/scrambled_stream.h"

#include <QFile>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace velmora
{

namespace
{

// libjpeg's error handler: errors (and the warning for data that ends early) jump back to the
// decoding function instead of ending the program; nothing is printed.
struct TJpegErrors
{
    // This must stay the first member: libjpeg hands back a pointer to it, which jump_back casts
    // to the whole structure.
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

// libjpeg requires that its error_exit does not return; the 1 makes setjmp in decode report a
// failure.
[[noreturn]] void jump_back(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->jump, 1);
}

void note_message(j_common_ptr info, int level)
{
    // A picture cut short would be shown with its missing part grey: count it as damaged.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        jump_back(info);
}

void print_nothing(j_common_ptr) {}

// Runs as libjpeg's progress monitor. A progressive file may hold very many scans, each costing
// work over the picture, so their number is limited.
void limit_scans(j_common_ptr info)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > jpeg::max_scans)
        jump_back(info);
}

// One decompression; its libjpeg state is freed with it, also after an error.
class TJpegDecompression
{
  public:
    TJpegDecompression()
    {
        // The error manager has to be in place before jpeg_create_decompress, which may already
        // report an error.
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = jump_back;
        errors.manager.emit_message = note_message;
        errors.manager.output_message = print_nothing;
        progress.progress_monitor = limit_scans;
    }
    // If creation never got as far as the memory manager, info.mem is still null and libjpeg frees
    // nothing.
    ~TJpegDecompression() { jpeg_destroy_decompress(&info); }
    // info points into this object's own errors and progress, so a copy would refer to the wrong
    // ones.
    TJpegDecompression(const TJpegDecompression&) = delete;
    TJpegDecompression& operator=(const TJpegDecompression&) = delete;

    jpeg_decompress_struct info{};
    TJpegErrors errors;
    jpeg_progress_mgr progress{};
};

// A QRgb is a native integer with red above green above blue: its bytes in memory run blue, green,
// red, filler on little-endian machines and the reverse on big-endian ones.
constexpr J_COLOR_SPACE rgb32_colour_space =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

void cmyk_to_rgb32(const std::uint8_t* cmyk, std::size_t width, bool inverted, QRgb* line)
{
    for (std::size_t x = 0; x < width; ++x, cmyk += 4)
    {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted)
        {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Here each value is the light left over, not the ink. Plain data with c = 0 and k = 127
        // becomes 255 and 128, giving red 255 * 128 / 255 = 128; inverted data already holds 255
        // and 128.
        line[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// The decoding steps that libjpeg may leave by a jump: only objects that live outside (the
// arguments) are touched, so the jump skips no destructor.
bool decode(TJpegDecompression& decompression, std::span<const std::uint8_t> bytes, QSize wanted,
            TJpegPicture& picture, std::vector<std::uint8_t>& row_buffer)
{
    j_decompress_ptr info = &decompression.info;
    // Must come before the first libjpeg call that can fail, since jump_back needs a filled jump
    // buffer.
    if (setjmp(decompression.errors.jump))
        return false;
    jpeg_create_decompress(info);
    // Creating the decompressor clears the structure except for the error manager, and sets up
    // mem, so the memory limit and the progress monitor can only be set afterwards.
    info->mem->max_memory_to_use = jpeg::max_decoder_memory;
    info->progress = &decompression.progress;
    // libjpeg reads the bytes in place, so they must stay alive until decoding ends.
    jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;

    picture.full_size =
        QSize(static_cast<int>(info->image_width), static_cast<int>(info->image_height));
    // The scale can be chosen only once the header gives the full size, and must be set before the
    // output dimensions are calculated.
    picture.scale = jpeg_scale_for(picture.full_size, wanted);
    info->scale_num = static_cast<unsigned>(picture.scale.numerator);
    info->scale_denom = static_cast<unsigned>(picture.scale.denominator);
    // libjpeg turns YCCK into CMYK but neither into RGB, so these pictures are converted here row
    // by row.
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : rgb32_colour_space;
    jpeg_calc_output_dimensions(info);
    // Checked before the image is allocated, so that the header alone cannot demand a huge one.
    if (std::int64_t{info->output_width} * info->output_height > jpeg::max_pixels)
        return false;

    picture.image = QImage(static_cast<int>(info->output_width),
                           static_cast<int>(info->output_height), QImage::Format_RGB32);
    if (picture.image.isNull())
        return false;
    if (cmyk)
        row_buffer.resize(std::size_t{info->output_width} * 4);
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height)
    {
        const int y = static_cast<int>(info->output_scanline);
        if (cmyk)
        {
            JSAMPROW row = row_buffer.data();
            if (jpeg_read_scanlines(info, &row, 1) != 1)
                return false;
            cmyk_to_rgb32(row_buffer.data(), info->output_width, info->saw_Adobe_marker,
                          reinterpret_cast<QRgb*>(picture.image.scanLine(y)));
            continue;
        }
        // Whole groups of rows straight into the image: the decoder then needs no row of its own
        // to hand them over one at a time.
        std::array<JSAMPROW, jpeg::rows_per_read> rows{};
        // The last group is cut to the rows left: at y = 96 of 100 at most 4 are asked for. The
        // decoder may deliver fewer, and the loop goes on from output_scanline.
        const int count = std::min(jpeg::rows_per_read, picture.image.height() - y);
        for (int i = 0; i < count; ++i)
            rows[static_cast<std::size_t>(i)] = picture.image.scanLine(y + i);
        if (jpeg_read_scanlines(info, rows.data(), static_cast<JDIMENSION>(count)) == 0)
            return false;
    }
    // This reads on to the end marker, so data that stops short of it can still jump back and
    // count as damaged.
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

QSize jpeg_scaled_size(QSize full_size, TJpegScale scale)
{
    const auto scaled = [&scale](int length)
    {
        // Rounds up as libjpeg does: a length of 1001 at 1/8 gives (1001 + 7) / 8 = 126.
        const std::int64_t product = std::int64_t{length} * scale.numerator;
        return static_cast<int>((product + scale.denominator - 1) / scale.denominator);
    };
    return {scaled(full_size.width()), scaled(full_size.height())};
}

TJpegScale jpeg_scale_for(QSize full_size, QSize wanted)
{
    if (wanted.isEmpty())
        return {};
    // Tries the scales from the smallest up and takes the first that covers both wanted sides. In
    // eighths, 1600 x 1200 for a wanted 500 x 300 gives 200 x 150, then 400 x 300, still too
    // narrow, then 600 x 450, which is taken.
    for (int n = 1; n < jpeg::scale_denominator; ++n)
    {
        const TJpegScale scale{n, jpeg::scale_denominator};
        const QSize size = jpeg_scaled_size(full_size, scale);
        if (size.width() >= wanted.width() && size.height() >= wanted.height())
            return scale;
    }
    return {};
}

std::optional<TJpegPicture> decode_jpeg(std::span<const std::uint8_t> bytes, QSize wanted)
{
    if (bytes.empty())
        return std::nullopt;
    // These live outside decode so that a jump out of libjpeg passes over none of their
    // destructors. A partly filled picture is dropped on failure.
    TJpegDecompression decompression;
    TJpegPicture picture;
    std::vector<std::uint8_t> row_buffer;
    if (!decode(decompression, bytes, wanted, picture, row_buffer))
        return std::nullopt;
    return picture;
}

std::optional<TJpegPicture> load_jpeg_picture(const std::string& file_name, QSize wanted)
{
    TOptionallyScrambleMemoryStream stream;
    try
    {
        stream.load_from_file(file_name);
    }
    catch (const TStreamError&)
    {
        // A file that cannot be loaded gives the same empty result as a damaged picture.
        return std::nullopt;
    }
    return decode_jpeg(stream.bytes(), wanted);
}

std::optional<QImage> load_jpeg_file(const std::string& file_name, QSize wanted)
{
    std::optional<TJpegPicture> picture = load_jpeg_picture(file_name, wanted);
    if (!picture)
        return std::nullopt;
    return std::move(picture->image);
}

std::optional<QImage> jpeg_from_resource(const std::string& name)
{
    QFile file(QString::fromLatin1(jpeg::resource_prefix) + QString::fromStdString(name));
    if (name.empty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The span only refers to the array's data, which stays in place until decoding is done.
    std::optional<TJpegPicture> picture =
        decode_jpeg(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())));
    if (!picture)
        return std::nullopt;
    return std::move(picture->image);
}

} // namespace velmora
