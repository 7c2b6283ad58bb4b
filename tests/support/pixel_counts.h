#pragma once
// How much of a painted picture has a colour, for the tests that check what a window painted
// where.

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <functional>

namespace velmora::test
{

// The pixels of the area that pass the test; the part of the area outside the image has none.
inline int count_pixels(const QImage& image, const QRect& area,
                        const std::function<bool(QRgb)>& passes)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += passes(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// The most any pixel of the area stands out from the background, as a contrast ratio (1 when
// nothing does).
inline double strongest_contrast(const QImage& image, const QRect& area, const QColor& background,
                                 const std::function<double(QColor, QColor)>& contrast)
{
    double strongest = 1;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), background));
    return strongest;
}

} // namespace velmora::test
