#pragma once
// Pictures painted at a device pixel ratio, for the tests that check that the program's own
// small pictures are drawn on the device pixels: sharp, with lines equally wide.

#include <QImage>
#include <QPoint>
#include <QRect>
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
