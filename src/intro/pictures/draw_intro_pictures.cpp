// Draws the pictures of the introduction and the About window as JPEG files named
// "INTRO_JPEG.jpg" and "ABOUT_JPEG.jpg" in the folder given: an evening landscape of hills
// with a singing bird on a branch, pale at the top where the titles go, and a narrow picture of
// the same bird; both also at twice their size, "INTRO_JPEG@2x.jpg" and "ABOUT_JPEG@2x.jpg", for
// screens with finer pixels. Run by the build; the program carries the files as resources.
//
// Usage: draw-intro-pictures <folder>

#include "writers/jpeg_writer.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace
{

const QColor silhouette(34, 44, 40);

// A rolling ridge across the width: a sum of two waves above base_y.
QPainterPath ridge(int width, int height, double base_y, double amplitude, double phase)
{
    QPainterPath path;
    path.moveTo(0, height);
    for (int x = 0; x <= width; x += 4)
    {
        const double y = base_y - amplitude * (0.6 * std::sin(x / 90.0 + phase) +
                                               0.4 * std::sin(x / 37.0 + 2 * phase));
        path.lineTo(x, y);
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

// A small bird sitting upright, facing left, its beak open in song; (x, y) is where its feet
// hold the branch, size its height.
QPainterPath singing_bird(double x, double y, double size)
{
    const double u = size / 100.0;
    QPainterPath body;
    body.addEllipse(QRectF(x - 22 * u, y - 70 * u, 40 * u, 62 * u));
    QPainterPath head;
    head.addEllipse(QRectF(x - 30 * u, y - 98 * u, 32 * u, 32 * u));
    QPainterPath tail;
    tail.moveTo(x + 8 * u, y - 22 * u);
    tail.lineTo(x + 34 * u, y + 14 * u);
    tail.lineTo(x + 24 * u, y + 20 * u);
    tail.lineTo(x - 2 * u, y - 14 * u);
    tail.closeSubpath();
    QPainterPath beak;
    beak.moveTo(x - 26 * u, y - 88 * u);
    beak.lineTo(x - 50 * u, y - 96 * u);
    beak.lineTo(x - 28 * u, y - 82 * u);
    beak.lineTo(x - 48 * u, y - 78 * u);
    beak.lineTo(x - 24 * u, y - 76 * u);
    beak.closeSubpath();
    QPainterPath legs;
    legs.addRect(QRectF(x - 6 * u, y - 12 * u, 3 * u, 12 * u));
    legs.addRect(QRectF(x + 2 * u, y - 12 * u, 3 * u, 12 * u));
    return body.united(head).united(tail).united(beak).united(legs);
}

// A bare branch from the right edge, with a few twigs.
void draw_branch(QPainter& painter, QPointF from, QPointF to)
{
    painter.setPen(QPen(silhouette, 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.setPen(QPen(silhouette, 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF step = (to - from) / 4.0;
    for (int i = 1; i < 4; ++i)
    {
        const QPointF at = from + step * i;
        painter.drawLine(at, at + QPointF(-10 - 6 * i, -22 + 4 * i));
    }
}

// The song leaving the beak: notes as small arcs.
void draw_song(QPainter& painter, QPointF beak, double size)
{
    painter.setPen(
        QPen(QColor(255, 250, 235, 210), std::max(1.5, size / 40), Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (int arc = 0; arc < 3; ++arc)
    {
        const double radius = size * (0.14 + 0.1 * arc);
        painter.drawArc(QRectF(beak.x() - radius, beak.y() - radius, 2 * radius, 2 * radius),
                        130 * 16, 80 * 16);
    }
}

void draw_flying_bird(QPainter& painter, QPointF at, double span)
{
    QPainterPath wings;
    wings.moveTo(at + QPointF(-span, -span / 3));
    wings.quadTo(at + QPointF(-span / 2, -span / 2), at);
    wings.quadTo(at + QPointF(span / 2, -span / 2), at + QPointF(span, -span / 3));
    painter.setPen(QPen(QColor(80, 86, 100), 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wings);
}

// The introduction at width by height points, scale pixels to a point.
QImage draw_introduction(int width, int height, int scale)
{
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    const QRect whole(0, 0, width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sky: white at the top, where the title stands, warming towards the horizon.
    QLinearGradient sky(0, 0, 0, height * 0.72);
    sky.setColorAt(0.0, QColor(255, 255, 255));
    sky.setColorAt(0.45, QColor(246, 249, 255));
    sky.setColorAt(0.8, QColor(255, 236, 210));
    sky.setColorAt(1.0, QColor(250, 205, 160));
    painter.fillRect(whole, sky);
    QRadialGradient sun(QPointF(width * 0.62, height * 0.7), height * 0.28);
    sun.setColorAt(0.0, QColor(255, 226, 150));
    sun.setColorAt(0.25, QColor(255, 214, 140, 200));
    sun.setColorAt(1.0, QColor(255, 214, 140, 0));
    painter.fillRect(whole, sun);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 180, 205));
    painter.drawPath(ridge(width, height, height * 0.72, 18, 0.3));
    painter.setBrush(QColor(112, 138, 128));
    painter.drawPath(ridge(width, height, height * 0.8, 14, 2.1));
    painter.setBrush(QColor(70, 98, 78));
    painter.drawPath(ridge(width, height, height * 0.9, 10, 4.0));

    // Low over the hills, below the lines of text.
    for (const QPointF& at :
         {QPointF(width * 0.42, height * 0.64), QPointF(width * 0.47, height * 0.62),
          QPointF(width * 0.5, height * 0.66)})
        draw_flying_bird(painter, at, 9);

    // A tree at the right, inside the narrowest window, and the singer on its branch.
    const double trunk_x = width * 0.77;
    const double perch_x = width * 0.67;
    const double perch_y = height * 0.62;
    painter.setPen(Qt::NoPen);
    painter.setBrush(silhouette);
    QPainterPath trunk;
    trunk.moveTo(trunk_x - 12, height);
    trunk.cubicTo(trunk_x - 6, height * 0.8, trunk_x - 8, height * 0.5, trunk_x - 2, height * 0.3);
    trunk.lineTo(trunk_x + 6, height * 0.3);
    trunk.cubicTo(trunk_x + 2, height * 0.5, trunk_x + 6, height * 0.8, trunk_x + 14, height);
    trunk.closeSubpath();
    painter.drawPath(trunk);
    draw_branch(painter, QPointF(trunk_x, perch_y + 14), QPointF(perch_x - 40, perch_y - 4));
    draw_branch(painter, QPointF(trunk_x + 2, height * 0.36), QPointF(trunk_x + 70, height * 0.22));
    painter.setPen(Qt::NoPen);
    painter.setBrush(silhouette);
    const double size = height * 0.2;
    painter.drawPath(singing_bird(perch_x, perch_y + 3, size));
    draw_song(painter, QPointF(perch_x - 0.52 * size, perch_y + 3 - 0.9 * size), size);
    return image;
}

// The About picture at width by height points, scale pixels to a point.
QImage draw_about(int width, int height, int scale)
{
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(236, 242, 252));
    sky.setColorAt(0.65, QColor(255, 222, 180));
    sky.setColorAt(1.0, QColor(244, 180, 130));
    painter.fillRect(QRect(0, 0, width, height), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 238, 190));
    painter.drawEllipse(QPointF(width * 0.45, height * 0.58), width * 0.3, width * 0.3);
    painter.setBrush(QColor(96, 118, 104));
    painter.drawPath(ridge(width, height, height * 0.88, 8, 1.2));
    const double perch_y = height * 0.7;
    draw_branch(painter, QPointF(width + 6, perch_y + 14), QPointF(width * 0.1, perch_y - 4));
    painter.setPen(Qt::NoPen);
    painter.setBrush(silhouette);
    const double size = height * 0.34;
    const double perch_x = width * 0.58;
    painter.drawPath(singing_bird(perch_x, perch_y + 2, size));
    draw_song(painter, QPointF(perch_x - 0.52 * size, perch_y + 2 - 0.9 * size), size);
    return image;
}

bool write_jpeg(const QString& file_name, const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
    {
        const auto* row = rgb.constScanLine(y);
        pixels.insert(pixels.end(), row, row + rgb.width() * 3);
    }
    const std::vector<std::uint8_t> bytes =
        velmora::writers::encode_jpeg(pixels, rgb.width(), rgb.height(), 90);
    std::ofstream file(file_name.toStdString(), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return bool(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: draw-intro-pictures <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool written =
        write_jpeg(folder + QStringLiteral("/INTRO_JPEG.jpg"), draw_introduction(800, 460, 1)) &&
        write_jpeg(folder + QStringLiteral("/INTRO_JPEG@2x.jpg"), draw_introduction(800, 460, 2)) &&
        write_jpeg(folder + QStringLiteral("/ABOUT_JPEG.jpg"), draw_about(170, 230, 1)) &&
        write_jpeg(folder + QStringLiteral("/ABOUT_JPEG@2x.jpg"), draw_about(170, 230, 2));
    if (!written)
    {
        std::fprintf(stderr, "draw-intro-pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
