#pragma once
// Pictures painted at a device pixel ratio, for the tests that check that the program's own
// small pictures are drawn on the device pixels: sharp, with lines equally wide.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cmath>

namespace velmora::test
{

// The device pixel ratios of the screens the program is drawn for.
inline constexpr double pixel_ratios[] = {1.0, 1.5, 2.0};

// A white picture of the size in points at the ratio.
inline QImage device_image(QSize points, double ratio)
{
    QImage image(static_cast<int>(std::ceil(points.width() * ratio)),
                 static_cast<int>(std::ceil(points.height() * ratio)), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDevicePixelRatio(ratio);
    return image;
}

// The widget as a screen of the whole-numbered ratio shows it, on the fill colour.
inline QImage rendered_at(QWidget& widget, int ratio, QColor fill = Qt::black)
{
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    widget.render(&image);
    return image;
}

// The 2x2 squares of the image's part (the whole image when none is given) that are not of one
// colour: none when a picture of half the size is only enlarged.
inline int mixed_squares(const QImage& image, QRect part = {})
{
    part = (part.isNull() ? image.rect() : part).intersected(image.rect());
    int mixed = 0;
    for (int y = part.top(); y + 1 <= part.bottom(); y += 2)
        for (int x = part.left(); x + 1 <= part.right(); x += 2)
        {
            const QRgb p = image.pixel(x, y);
            mixed += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                             image.pixel(x + 1, y + 1) != p
                         ? 1
                         : 0;
        }
    return mixed;
}

// How many pixels of the colour follow each other from the start in the step's direction.
inline int run_length(const QImage& image, QPoint start, QPoint step, QRgb colour)
{
    int length = 0;
    for (QPoint at = start; image.rect().contains(at) && image.pixel(at) == colour; at += step)
        ++length;
    return length;
}

// The smallest rectangle holding every pixel of the colour in the area; empty when none.
inline QRect bounds_of(const QImage& image, const QRect& area, QRgb colour)
{
    QRect bounds;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace velmora::test
