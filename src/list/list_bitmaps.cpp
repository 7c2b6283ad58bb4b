#include "list/list_bitmaps.h"

#include "list/show_strings.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <map>

namespace velmora
{

namespace
{

// The icons are drawn on white: combined with the background by AND, white does not show.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

const QColor frame_grey(128, 128, 128);
const QColor sign_black(0, 0, 0);

// A square box with a plus or minus, its top-left at (left, top).
void draw_fold_box(QPainter& painter, int left, int top, int size, bool plus)
{
    painter.setPen(frame_grey);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(left, top, size - 1, size - 1);
    painter.setPen(sign_black);
    const int middle = size / 2;
    const int margin = size >= 11 ? 3 : 2;
    painter.drawLine(left + margin, top + middle, left + size - 1 - margin, top + middle);
    if (plus)
        painter.drawLine(left + middle, top + margin, left + middle, top + size - 1 - margin);
}

// Drawn 6 pixels above the drawing position: the box sits beside the text on its baseline 12
// pixels below it.
QImage fold_bitmap(bool plus)
{
    QImage image = blank(13, 20);
    QPainter painter(&image);
    draw_fold_box(painter, 0, 7, 13, plus);
    return image;
}

// Drawn 4 pixels above the drawing position, beside the quality letter.
QImage little_fold_bitmap(bool plus)
{
    QImage image = blank(9, 15);
    QPainter painter(&image);
    draw_fold_box(painter, 0, 6, 9, plus);
    return image;
}

// Takes the room of a fold box and shows nothing.
QImage invisible_standin()
{
    return blank(13, 13);
}

// A small camera: the species has photographs.
void draw_camera(QPainter& painter, int left, int top)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(QColor(90, 90, 110));
    painter.drawRect(left + 1, top + 5, 13, 8);
    painter.drawRect(left + 4, top + 3, 5, 2);
    painter.setBrush(QColor(170, 210, 255));
    painter.drawEllipse(left + 5, top + 6, 5, 5);
    painter.setPen(QColor(255, 220, 80));
    painter.drawPoint(left + 12, top + 7);
}

// A loudspeaker with sound waves: the species has recordings.
void draw_speaker(QPainter& painter, int left, int top)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(30, 30, 30));
    painter.setBrush(QColor(30, 30, 30));
    painter.drawRect(left + 1, top + 6, 3, 4);
    QPainterPath cone;
    cone.moveTo(left + 4, top + 6);
    cone.lineTo(left + 8, top + 3);
    cone.lineTo(left + 8, top + 13);
    cone.lineTo(left + 4, top + 10);
    cone.closeSubpath();
    painter.drawPath(cone);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(0, 0, 200));
    painter.drawArc(left + 7, top + 5, 5, 6, -60 * 16, 120 * 16);
    painter.drawArc(left + 7, top + 2, 8, 12, -60 * 16, 120 * 16);
}

// Drawn 2 pixels above the drawing position.
QImage pictures_bitmap()
{
    QImage image = blank(16, 16);
    QPainter painter(&image);
    draw_camera(painter, 0, 0);
    return image;
}

QImage recordings_bitmap()
{
    QImage image = blank(16, 16);
    QPainter painter(&image);
    draw_speaker(painter, 0, 0);
    return image;
}

// The camera in the left half, the loudspeaker in the right half: a click on the left opens the
// pictures, on the right the species.
QImage pictures_and_recordings_bitmap()
{
    QImage image = blank(33, 16);
    QPainter painter(&image);
    draw_camera(painter, 0, 0);
    draw_speaker(painter, 17, 0);
    return image;
}

// Drawn 6 pixels above the drawing position: a little map with a coast and a marked place.
QImage little_map_bitmap()
{
    QImage image = blank(16, 20);
    QPainter painter(&image);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(QColor(200, 230, 255));
    painter.drawRect(0, 6, 15, 12);
    QPainterPath land;
    land.moveTo(1, 9);
    land.lineTo(6, 7);
    land.lineTo(10, 10);
    land.lineTo(14, 8);
    land.lineTo(14, 17);
    land.lineTo(4, 17);
    land.lineTo(2, 13);
    land.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 190, 100));
    painter.drawPath(land);
    painter.setBrush(QColor(220, 0, 0));
    painter.drawRect(8, 11, 3, 3);
    return image;
}

const std::map<std::string, QImage (*)()>& drawn_bitmaps()
{
    static const std::map<std::string, QImage (*)()> bitmaps{
        {"PLUS_BITMAP", [] { return fold_bitmap(true); }},
        {"MINUS_BITMAP", [] { return fold_bitmap(false); }},
        {"INVISIBLE_STANDIN_FOR_MINUS_AND_PLUS_BITMAPS", invisible_standin},
        {"PICS_PRESENT_BITMAP", pictures_bitmap},
        {"RECS_PRESENT_BITMAP", recordings_bitmap},
        {"PICS_AND_RECS_PRESENT_BITMAP", pictures_and_recordings_bitmap},
        {"LITTLE_PLUS_BITMAP", [] { return little_fold_bitmap(true); }},
        {"LITTLE_MINUS_BITMAP", [] { return little_fold_bitmap(false); }},
        {"LITTLE_MAP_BITMAP", little_map_bitmap},
    };
    return bitmaps;
}

constexpr std::array<QPoint, SHST_list_bitmap_count> bitmap_offsets{
    QPoint(0, -6), QPoint(0, -6), QPoint(0, -6), QPoint(0, -6), QPoint(0, 0),  QPoint(5, -2),
    QPoint(5, -2), QPoint(5, -2), QPoint(0, -4), QPoint(0, -4), QPoint(5, -6),
};

std::size_t index_of(int number)
{
    return static_cast<std::size_t>(std::clamp(number, 1, SHST_list_bitmap_count) - 1);
}

} // namespace

std::optional<QImage> SHST_list_bitmap_resource(const std::string& name)
{
    const auto found = drawn_bitmaps().find(name);
    if (found == drawn_bitmaps().end())
        return std::nullopt;
    return found->second();
}

TListBitmaps::TListBitmaps(const TResourceLookup& lookup)
{
    // The check asks for the names in the order of the bitmaps' numbers.
    std::array<std::optional<QImage>, SHST_list_bitmap_count> found;
    std::size_t next = 0;
    SHST_check_list_bitmaps(
        [&](const std::string& name)
        {
            std::optional<QImage>& image = found[next++];
            image = lookup(name);
            return image && !image->isNull();
        });
    for (std::size_t i = 0; i < bitmaps_.size(); ++i)
        bitmaps_[i] = std::move(*found[i]);
}

const QImage& TListBitmaps::bitmap(int number) const
{
    return bitmaps_[index_of(number)];
}

QPoint TListBitmaps::offset(int number)
{
    return bitmap_offsets[index_of(number)];
}

const TListBitmaps& GLB_list_bitmaps()
{
    static const TListBitmaps bitmaps;
    return bitmaps;
}

} // namespace velmora
