/*
 * Paints into an image through one painter that stays open from the constructor until take().
 * Fills and frames reset the painter's transform and work in device pixels, whereas shapes() puts
 * a scale on that same painter. A reference got from shapes() therefore draws in points only until
 * the next fill or frame. take() comes last, since it ends the painter and moves the image out.
 */
#include "core/gui/device_pictures.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace velmora
{

double device_ratio(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? device->devicePixelRatio() : 1.0;
}

int device_line_width(double ratio)
{
    return std::max(1, static_cast<int>(std::lround(ratio)));
}

TDevicePicture::TDevicePicture(QSize points, double ratio, QImage::Format format,
                               const QColor& fill)
    : ratio_(ratio > 0 ? ratio : 1.0), line_width_(device_line_width(ratio_)),
      image_(static_cast<int>(std::ceil(points.width() * ratio_)),
             static_cast<int>(std::ceil(points.height() * ratio_)), format)
{
    image_.fill(fill);
    painter_.begin(&image_);
}

int TDevicePicture::device_length(double points) const
{
    return static_cast<int>(std::lround(points * ratio_));
}

// Rounding edges instead of the width keeps neighbours that share an edge free of gaps: at ratio
// 1.5, points 1 to 3 become pixels 2 to 5, width 3.
QRect TDevicePicture::device_rect(const QRectF& points) const
{
    const int left = device_length(points.left());
    const int top = device_length(points.top());
    return QRect(left, top, device_length(points.right()) - left,
                 device_length(points.bottom()) - top);
}

void TDevicePicture::fill_device(const QRect& device, const QColor& colour)
{
    painter_.resetTransform();
    painter_.fillRect(device, colour);
}

void TDevicePicture::frame(const QRect& device, const QColor& colour)
{
    const int width = std::min({line_width_, device.width(), device.height()});
    painter_.resetTransform();
    painter_.fillRect(device.left(), device.top(), device.width(), width, colour);
    painter_.fillRect(device.left(), device.bottom() + 1 - width, device.width(), width, colour);
    painter_.fillRect(device.left(), device.top(), width, device.height(), colour);
    painter_.fillRect(device.right() + 1 - width, device.top(), width, device.height(), colour);
}

QPainter& TDevicePicture::shapes()
{
    painter_.resetTransform();
    painter_.scale(ratio_, ratio_);
    painter_.setRenderHint(QPainter::Antialiasing, ratio_ != 1.0);
    return painter_;
}

QRect TDevicePicture::centred_box(double left, double top, int size) const
{
    int side = device_length(size);
    if ((side - line_width_) % 2 != 0)
        ++side;
    // Its side may be rounded up: it starts on the pixel its corner falls in, so that it ends
    // inside the picture.
    return QRect(static_cast<int>(std::floor(left * ratio_)),
                 static_cast<int>(std::floor(top * ratio_)), side, side);
}

QImage TDevicePicture::take()
{
    painter_.end();
    // Set only after painting: a painter on an image that already carries a ratio scales by
    // itself, which would double the scaling in shapes().
    image_.setDevicePixelRatio(ratio_);
    return std::move(image_);
}

} // namespace velmora
