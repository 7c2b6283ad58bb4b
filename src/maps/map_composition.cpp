// The bitmap readers come before Qt, whose "emit" they use as a name.
// clang-format off
#include "pictures/dib_drawing.h"
// clang-format on
#include "maps/map_composition.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmora
{

namespace
{

bool is_pure(QRgb pixel, int red, int green, int blue)
{
    // Alpha is not compared, and a shade even one step off does not count as pure.
    return qRed(pixel) == red && qGreen(pixel) == green && qBlue(pixel) == blue;
}

int scale_of(const QImage& picture)
{
    // Fractions are cut off and the result is at least 1, so a ratio of 1.5 gives 1.
    return std::max(1, static_cast<int>(picture.devicePixelRatio()));
}

// An empty picture of size in the map's pixels at the scale.
QImage scaled_picture(QSize size, int scale)
{
    QImage picture(size * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    return picture;
}

// The hatch's two diagonals, a pixel of the map wide and three apart, at any scale.
bool is_hatched(int x, int y, int scale)
{
    // At scale 1, (0, 0) and (0, 1) are hatched but (1, 0) is not. The 10000 * scale keeps x - y
    // from going negative: a negative remainder would always be below scale and fill the area left
    // of the diagonal solidly.
    const int period = 3 * scale;
    return (x + y) % period < scale || (x - y + 10000 * scale) % period < scale;
}

} // namespace

QImage compose_map_pictures(const TMapChoice& maps, const QImage& main_picture,
                            const std::optional<QImage>& overview_picture, int scale)
{
    // The picture carries the scale as its device pixel ratio, so the painter below works in the
    // map's pixels.
    QImage picture = scaled_picture(QSize(maps.picture_width, maps.picture_height), scale);
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), main_picture);
    if (maps.inset_row && overview_picture && !overview_on_main_map(maps.main_row))
    {
        // Right of the main map the overview's own background surrounds it.
        const int right_of_main = maps.main.width;
        // pixelColor counts the overview's own pixels, hence 5 * scale, which is 10 at scale 2.
        // The fill has to precede the overview, which it would otherwise cover.
        painter.fillRect(QRect(right_of_main, 0, picture.width() - right_of_main, picture.height()),
                         overview_picture->pixelColor(5 * scale, 5 * scale));
        painter.drawImage(QPoint(maps.inset_offset.dx, maps.inset_offset.dy), *overview_picture);
    }
    return picture;
}

QRect distribution_rect(const TMapRecord& map, double west, double north, double east, double south)
{
    const TMapPixel top_left = geo_to_pixel(map, west, north);
    const TMapPixel bottom_right = geo_to_pixel(map, east, south);
    // A QRect made from two points includes both, so corners at x 10 and 20 give a width of 11,
    // and equal corners still give one pixel.
    return QRect(QPoint(top_left.x, top_left.y), QPoint(bottom_right.x, bottom_right.y));
}

QImage distribution_layer(QSize size, const std::vector<TDistributionDrawing>& drawings, int scale)
{
    QImage layer = scaled_picture(size, scale);
    QPainter painter(&layer);
    // Each clip replaces the one before, so every drawing is limited by its own map area alone.
    // Later drawings paint over earlier ones.
    for (const TDistributionDrawing& drawing : drawings)
    {
        // A rectangle reaching past the map area changes only the map area.
        painter.setClipRect(drawing.map_area);
        stretch_draw_dib(painter, drawing.target.x(), drawing.target.y(), drawing.is_mask,
                         drawing.dib, drawing.target.width(), drawing.target.height());
    }
    return layer;
}

void merge_distribution(QImage& picture, const QImage& layer)
{
    // Both images must be RGB32 because their lines are read below as arrays of QRgb.
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const QImage drawn_layer = layer.convertToFormat(QImage::Format_RGB32);
    const int scale = scale_of(picture);
    // Taking the smaller size keeps the loops inside both images; any part of the picture beyond
    // the layer stays as it was.
    const int width = std::min(picture.width(), drawn_layer.width());
    const int height = std::min(picture.height(), drawn_layer.height());
    for (int y = 0; y < height; ++y)
    {
        const auto* drawn_line = reinterpret_cast<const QRgb*>(drawn_layer.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
        {
            const QRgb drawn = drawn_line[x];
            if (is_pure(drawn, 255, 0, 0))
            {
                // Between the hatch lines the map's pixel is left untouched, so the map stays
                // readable under the range.
                if (!is_hatched(x, y, scale))
                    continue;
                const QRgb map = line[x];
                // The map's brightness survives in the hatch: a white pixel becomes (127, 127,
                // 255) and a black one (0, 0, 127).
                const int grey = (qRed(map) + qGreen(map) + qBlue(map)) / 3;
                line[x] = qRgb(grey / 2, grey / 2, (grey + 255) / 2);
            }
            else if (is_pure(drawn, 0, 0, 255))
                line[x] = qRgb(0, 0, 255);
        }
    }
}

bool range_too_small_to_see(const QImage& layer, int x_from)
{
    // The bounds start inside out, so the first coloured pixel sets all four, and right stays -1
    // when there is none.
    int left = layer.width(), right = -1, top = layer.height(), bottom = -1;
    const QImage drawn_layer = layer.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < drawn_layer.height(); ++y)
    {
        const auto* line = reinterpret_cast<const QRgb*>(drawn_layer.constScanLine(y));
        // The column x_from itself is excluded; -1 searches the whole layer. Columns are counted
        // in the layer's own pixels.
        for (int x = std::max(0, x_from + 1); x < drawn_layer.width(); ++x)
        {
            const QRgb pixel = line[x];
            if (is_pure(pixel, 255, 0, 0) || is_pure(pixel, 0, 0, 255))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The differences are one less than the pixel counts: a 5 by 5 block gives 4 + 4 = 8 and is
    // too small, while 6 by 6 gives 10 and is not. A layer without coloured pixels gives false.
    return right >= 0 && (right - left) + (bottom - top) < 10;
}

void draw_marker(QImage& picture, QPoint centre, QColor colour, bool ring)
{
    const QRgb marker = colour.rgb();
    const int scale = scale_of(picture);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            const int ax = std::abs(dx), ay = std::abs(dy);
            // Inner holds 21 pixels, 25 less the corners. Outer holds the other 24 of the 7 by 7
            // square without its corners, including the four that inner leaves out.
            const bool inner = ax <= 2 && ay <= 2 && !(ax == 2 && ay == 2);
            const bool outer = !(ax == 3 && ay == 3) && !inner;
            if (!inner && !(ring && outer))
                continue;
            // The marker's pixel of the map, in the picture's own pixels.
            const QRect block((centre + QPoint(dx, dy)) * scale, QSize(scale, scale));
            // At scale 2 with the centre at x 10, the column dx = -3 covers the picture's pixels
            // 14 and 15.
            for (int y = block.top(); y <= block.bottom(); ++y)
                for (int x = block.left(); x <= block.right(); ++x)
                {
                    const QPoint p(x, y);
                    // A marker near the edge is cut off there, since setPixel must not be given a
                    // position outside the image.
                    if (!picture.rect().contains(p))
                        continue;
                    // The marker overwrites whatever is there, but the ring spares pixels of the
                    // marker colour, so it does not eat into a neighbouring marker drawn earlier
                    // in the same colour.
                    if (inner)
                        picture.setPixel(p, marker);
                    else if (picture.pixel(p) != marker)
                        picture.setPixel(p, qRgb(255, 255, 255));
                }
        }
}

} // namespace velmora
