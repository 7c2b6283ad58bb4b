// Draws the program's icons at the sizes desktops ask for, as PNG files named
// "<icon>_<size>.png" in the folder given: "PROGRAM_ICON" (green) and "PROGRAM_ICON_2" (blue,
// the windows' icon). A singing bird with the sound leaving its beak. Run by the build; the
// program carries the files as resources.
//
// Usage: draw-program-icons <folder>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

namespace
{

constexpr int sizes[] = {16, 24, 32, 48, 64, 128, 256};

struct TIconColours
{
    const char* name;
    QColor background;
    QColor rim;
};

constexpr double unit = 256.0; // the drawing is made on a 256-unit square and scaled

QPainterPath bird()
{
    QPainterPath body;
    body.addEllipse(QRectF(52, 104, 110, 78));
    QPainterPath head;
    head.addEllipse(QRectF(128, 72, 58, 56));
    QPainterPath tail;
    tail.moveTo(66, 150);
    tail.lineTo(40, 192);
    tail.lineTo(58, 200);
    tail.lineTo(84, 168);
    tail.closeSubpath();
    QPainterPath beak;
    beak.moveTo(180, 92);
    beak.lineTo(214, 100);
    beak.lineTo(182, 112);
    beak.closeSubpath();
    return body.united(head).united(tail).united(beak);
}

void draw_icon(QPainter& painter, const TIconColours& colours)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.rim, 10));
    painter.setBrush(colours.background);
    painter.drawRoundedRect(QRectF(8, 8, unit - 16, unit - 16), 44, 44);

    painter.save();
    painter.translate(-16, 0); // room for the song on the right
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 246, 232));
    painter.drawPath(bird());
    painter.setBrush(colours.background.darker(160));
    painter.drawEllipse(QRectF(160, 88, 12, 12)); // eye

    // The song: three arcs growing away from the beak.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 214, 64), 10, Qt::SolidLine, Qt::RoundCap));
    for (int arc = 0; arc < 3; ++arc)
    {
        const double radius = 16 + 13 * arc;
        painter.drawArc(QRectF(214 - radius, 100 - radius, 2 * radius, 2 * radius), -50 * 16,
                        100 * 16);
    }
    painter.restore();
    // A perch.
    painter.setPen(QPen(QColor(120, 84, 48), 12, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(60, 206), QPointF(196, 206));
}

bool write_icon(const QString& folder, const TIconColours& colours, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(size / unit, size / unit);
    draw_icon(painter, colours);
    painter.end();
    const QString file =
        QStringLiteral("%1/%2_%3.png").arg(folder, QString::fromLatin1(colours.name)).arg(size);
    return image.save(file, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: draw-program-icons <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const TIconColours icons[] = {
        {"PROGRAM_ICON", QColor(46, 110, 64), QColor(24, 64, 36)},
        {"PROGRAM_ICON_2", QColor(40, 88, 150), QColor(20, 48, 90)},
    };
    for (const TIconColours& colours : icons)
        for (int size : sizes)
            if (!write_icon(folder, colours, size))
            {
                std::fprintf(stderr, "draw-program-icons: cannot write into %s\n", argv[1]);
                return 1;
            }
    return 0;
}
