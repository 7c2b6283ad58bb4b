#pragma once
// The program's own small pictures (the list's marks and fold boxes, the sound bars' buttons)
// made for the screen's device pixel ratio: drawn on the device pixels, not enlarged from a
// picture of screen points, so that at 1.5 and 2 their lines stay sharp and equally wide.
// Positions and sizes are given in points (the pixels at ratio 1); rectangles are put on whole
// device pixels, shapes are drawn on the device pixels, smoothed where the ratio is not 1.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

class QPaintDevice;

namespace velmora
{

// The device pixel ratio of what the painter paints on (1 without a device).
double device_ratio(const QPainter& painter);

// The width in device pixels of a line one point wide: whole pixels, the same for every line.
int device_line_width(double ratio);

class TDevicePicture
{
  public:
    // A picture of the size in points, filled with the colour.
    TDevicePicture(QSize points, double ratio, QImage::Format format, const QColor& fill);

    double ratio() const { return ratio_; }
    int line_width() const { return line_width_; }
    // A length in points on whole device pixels.
    int device_length(double points) const;
    // A rectangle in points on whole device pixels: its edges rounded each.
    QRect device_rect(const QRectF& points) const;

    // Fills a rectangle in points.
    void fill(const QRectF& points, const QColor& colour)
    {
        fill_device(device_rect(points), colour);
    }
    // Fills a rectangle of device pixels.
    void fill_device(const QRect& device, const QColor& colour);
    // A frame of line_width() device pixels inside the device rectangle.
    void frame(const QRect& device, const QColor& colour);
    // A frame inside a rectangle in points.
    void frame(const QRectF& points, const QColor& colour) { frame(device_rect(points), colour); }
    // The painter in points for shapes (polygons, ellipses, arcs): a one-point pen is drawn
    // line_width() device pixels wide.
    QPainter& shapes();
    // A square box of the size in points at (left, top), its side chosen so that a line of
    // line_width() stands exactly in its middle: the device rectangle.
    QRect centred_box(double left, double top, int size) const;

    // The finished picture, carrying its ratio.
    QImage take();

  private:
    double ratio_;
    int line_width_;
    QImage image_;
    QPainter painter_;
};

} // namespace velmora
