#pragma once
// JPEG pictures through libjpeg-turbo. Pictures shown smaller than they are stored (thumbnails)
// are decoded with DCT scaling at the smallest scale that still covers the size shown.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora
{

namespace jpeg
{
// The scales libjpeg decodes to are n/8 for n = 1..8 here (never enlarged).
inline constexpr int scale_denominator = 8;
// Larger decoded pictures are refused.
inline constexpr std::int64_t max_pixels = 100'000'000;
// Memory the decoder may use for one picture (progressive pictures keep all coefficients).
inline constexpr long max_decoder_memory = 512L * 1024 * 1024;
// More scans than this are not a photograph but an attempt to keep the decoder busy.
inline constexpr int max_scans = 1000;
// Rows asked of the decoder at a time.
inline constexpr int rows_per_read = 16;
// Where the program's own JPEG pictures lie among its resources.
inline constexpr const char* resource_prefix = ":/JPEG/";
} // namespace jpeg

struct TJpegScale
{
    int numerator = jpeg::scale_denominator;
    int denominator = jpeg::scale_denominator;
    bool operator==(const TJpegScale&) const = default;
};

// The decoded size of a picture of full_size at scale (rounded up, as libjpeg does).
QSize jpeg_scaled_size(QSize full_size, TJpegScale scale);
// The scale whose decoded size is the smallest that is at least wanted in both directions; the
// full size when wanted is empty or larger than the picture.
TJpegScale jpeg_scale_for(QSize full_size, QSize wanted);

struct TJpegPicture
{
    QImage image; // QImage::Format_RGB32
    QSize full_size;
    TJpegScale scale;
};

// Decodes a JPEG held in memory, at the scale jpeg_scale_for chooses for wanted. Damaged or
// truncated data, unsupported kinds and pictures over the limits give nullopt.
std::optional<TJpegPicture> decode_jpeg(std::span<const std::uint8_t> bytes,
                                        QSize wanted = QSize());

// A JPEG file of the collection, which may be stored scrambled.
std::optional<TJpegPicture> load_jpeg_picture(const std::string& file_name, QSize wanted = QSize());
std::optional<QImage> load_jpeg_file(const std::string& file_name, QSize wanted = QSize());

// The program's own JPEG picture of that name; nullopt when the program has none.
std::optional<QImage> jpeg_from_resource(const std::string& name);

} // namespace velmora
