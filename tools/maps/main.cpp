// make-map-pictures <GSHHG folder> <output folder>: draws the program's map pictures and the
// pictures of the area selection frames from the GSHHG data set, as the resources the program
// is built with: <name>.jpg for JPEG pictures, <name>.bmp (8-bit) for bitmaps, and each picture
// at twice its size as <name>@2x.jpg or <name>@2x.bmp.

#include "map_drawing.h"
#include "writers/bitmap_writer.h"
#include "writers/jpeg_writer.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace velmora;

// Replaces an existing file. A stream that failed to open also refuses the write, so the one test
// at the end covers both cases.
bool write_file(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::vector<std::uint8_t> jpeg_bytes(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(rgb.width() * rgb.height() * 3));
    // Copied row by row because QImage pads its rows to a multiple of four bytes: at a width of
    // 101 only 303 of 304 bytes are pixels.
    for (int y = 0; y < rgb.height(); ++y)
    {
        const auto* line = rgb.constScanLine(y);
        pixels.insert(pixels.end(), line, line + rgb.width() * 3);
    }
    return writers::encode_jpeg(pixels, rgb.width(), rgb.height(), 90);
}

// An 8-bit bitmap with the picture's own colours (the pictures drawn for bitmaps have few).
std::vector<std::uint8_t> bitmap_bytes(const QImage& picture)
{
    // Dithering is avoided so that flat areas keep a single colour and do not turn into a pattern
    // of dots.
    const QImage indexed =
        picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    writers::TBitmapDescription bitmap;
    bitmap.width = indexed.width();
    bitmap.height = indexed.height();
    bitmap.bit_count = 8;
    // The mask removes the alpha byte that QRgb carries on top. The order of the table has to
    // stay, as the pixels are indices into it.
    for (const QRgb colour : indexed.colorTable())
        bitmap.colours.push_back(colour & 0xFFFFFFu);
    bitmap.clr_used = static_cast<std::uint32_t>(bitmap.colours.size());
    std::vector<std::uint8_t> rows;
    // Bitmap files store the bottom row first. Only the picture's own width is taken from each
    // line; pad_rows receives the rows without QImage's padding.
    for (int y = indexed.height() - 1; y >= 0; --y)
    {
        const auto* line = indexed.constScanLine(y);
        rows.insert(rows.end(), line, line + indexed.width());
    }
    bitmap.pixels = writers::pad_rows(rows, indexed.width(), indexed.height());
    return writers::bitmap_file_bytes(bitmap);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make-map-pictures <GSHHG folder> <output folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string source = argv[1];
    const std::string output = std::string(argv[2]) + "/";
    try
    {
        const mapmaker::TGeography geography{mapmaker::TShoreBins(source + "/binned_GSHHS_i.nc"),
                                             mapmaker::TLineBins(source + "/binned_border_i.nc"),
                                             mapmaker::TLineBins(source + "/binned_river_i.nc")};
        bool written = true;
        for (int row = 0; row < MAP_record_count; ++row)
        {
            const TMapRecord& map = map_record(row);
            if (!map.has_picture())
                continue;
            const std::string name = output + std::string(map.resource_name);
            for (const int scale : {1, MAP_fine_scale})
            {
                const QImage picture = mapmaker::draw_map_picture(row, geography, scale);
                const std::string file = name + (scale > 1 ? std::string(MAP_fine_suffix) : "");
                written =
                    written && (map.is_jpeg ? write_file(file + ".jpg", jpeg_bytes(picture))
                                            : write_file(file + ".bmp", bitmap_bytes(picture)));
            }
        }
        for (const TAreaFrameKind kind : {TAreaFrameKind::westrel, TAreaFrameKind::eastrel})
        {
            const TAreaFramePicture& frame = *area_frame_picture(kind);
            const std::string name = output + std::string(frame.resource_name);
            written = written &&
                      write_file(name + ".bmp",
                                 bitmap_bytes(mapmaker::draw_area_frame_picture(frame, geography)));
            written = written && write_file(name + std::string(area_frame_fine_suffix) + ".bmp",
                                            bitmap_bytes(mapmaker::draw_area_frame_picture(
                                                frame, geography, area_frame_fine_scale)));
        }
        if (!written)
        {
            std::fprintf(stderr, "make-map-pictures: cannot write into %s\n", argv[2]);
            return 1;
        }
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "make-map-pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
