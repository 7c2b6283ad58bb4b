#include "list/list_bitmaps.h"

#include "core/gui/device_pictures.h"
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
TDevicePicture blank(int width, int height, double ratio)
{
    return TDevicePicture(QSize(width, height), ratio, QImage::Format_RGB32, Qt::white);
}

const QColor frame_grey(128, 128, 128);
const QColor sign_black(0, 0, 0);

// A square box with a plus or minus, its top-left at (left, top). The sign's lines stand in
// the box's middle with equal room on either side at every ratio.
void draw_fold_box(TDevicePicture& picture, int left, int top, int size, bool plus)
{
    const QRect box = picture.centred_box(left, top, size);
    picture.frame(box, frame_grey);
    const int line = picture.line_width();
    const int margin = picture.device_length(size >= 11 ? 3 : 2);
    const int middle = (box.width() - line) / 2;
    picture.fill_device(
        QRect(box.left() + margin, box.top() + middle, box.width() - 2 * margin, line), sign_black);
    if (plus)
        picture.fill_device(
            QRect(box.left() + middle, box.top() + margin, line, box.height() - 2 * margin),
            sign_black);
}

// A rectangle as QPainter::drawRect draws it with a one-point pen: the frame on its outer
// pixels, the inside filled.
void draw_framed_rect(TDevicePicture& picture, const QRectF& outer, const QColor& pen,
                      const QColor& brush)
{
    picture.fill(outer, brush);
    picture.frame(outer, pen);
}

// Drawn 6 pixels above the drawing position: the box sits beside the text on its baseline 12
// pixels below it.
QImage fold_bitmap(bool plus, double ratio)
{
    TDevicePicture picture = blank(13, 20, ratio);
    draw_fold_box(picture, 0, 7, 13, plus);
    return picture.take();
}

// Drawn 4 pixels above the drawing position, beside the quality letter.
QImage little_fold_bitmap(bool plus, double ratio)
{
    TDevicePicture picture = blank(9, 15, ratio);
    draw_fold_box(picture, 0, 6, 9, plus);
    return picture.take();
}

// Takes the room of a fold box and shows nothing.
QImage invisible_standin(double ratio)
{
    return blank(13, 13, ratio).take();
}

// A small camera: the species has photographs.
void draw_camera(TDevicePicture& picture, int left, int top)
{
    const QColor outline(40, 40, 40);
    draw_framed_rect(picture, QRectF(left + 1, top + 5, 14, 9), outline, QColor(90, 90, 110));
    draw_framed_rect(picture, QRectF(left + 4, top + 3, 6, 3), outline, QColor(90, 90, 110));
    QPainter& painter = picture.shapes();
    painter.setPen(outline);
    painter.setBrush(QColor(170, 210, 255));
    painter.drawEllipse(left + 5, top + 6, 5, 5);
    picture.fill(QRectF(left + 12, top + 7, 1, 1), QColor(255, 220, 80));
}

// A loudspeaker with sound waves: the species has recordings.
void draw_speaker(TDevicePicture& picture, int left, int top)
{
    const QColor black(30, 30, 30);
    picture.fill(QRectF(left + 1, top + 6, 4, 5), black);
    QPainter& painter = picture.shapes();
    painter.setPen(black);
    painter.setBrush(black);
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
QImage pictures_bitmap(double ratio)
{
    TDevicePicture picture = blank(16, 16, ratio);
    draw_camera(picture, 0, 0);
    return picture.take();
}

QImage recordings_bitmap(double ratio)
{
    TDevicePicture picture = blank(16, 16, ratio);
    draw_speaker(picture, 0, 0);
    return picture.take();
}

// The camera in the left half, the loudspeaker in the right half: a click on the left opens the
// pictures, on the right the species.
QImage pictures_and_recordings_bitmap(double ratio)
{
    TDevicePicture picture = blank(33, 16, ratio);
    draw_camera(picture, 0, 0);
    draw_speaker(picture, 17, 0);
    return picture.take();
}

// Drawn 6 pixels above the drawing position: a little map with a coast and a marked place.
QImage little_map_bitmap(double ratio)
{
    TDevicePicture picture = blank(16, 20, ratio);
    draw_framed_rect(picture, QRectF(0, 6, 16, 13), QColor(60, 60, 60), QColor(200, 230, 255));
    QPainter& painter = picture.shapes();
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
    picture.fill(QRectF(8, 11, 3, 3), QColor(220, 0, 0));
    return picture.take();
}

using TBitmapDrawing = QImage (*)(double ratio);

const std::map<std::string, TBitmapDrawing>& drawn_bitmaps()
{
    static const std::map<std::string, TBitmapDrawing> bitmaps{
        {"PLUS_BITMAP", [](double ratio) { return fold_bitmap(true, ratio); }},
        {"MINUS_BITMAP", [](double ratio) { return fold_bitmap(false, ratio); }},
        {"INVISIBLE_STANDIN_FOR_MINUS_AND_PLUS_BITMAPS", invisible_standin},
        {"PICS_PRESENT_BITMAP", pictures_bitmap},
        {"RECS_PRESENT_BITMAP", recordings_bitmap},
        {"PICS_AND_RECS_PRESENT_BITMAP", pictures_and_recordings_bitmap},
        {"LITTLE_PLUS_BITMAP", [](double ratio) { return little_fold_bitmap(true, ratio); }},
        {"LITTLE_MINUS_BITMAP", [](double ratio) { return little_fold_bitmap(false, ratio); }},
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

std::optional<QImage> SHST_list_bitmap_resource(const std::string& name, double ratio)
{
    const auto found = drawn_bitmaps().find(name);
    if (found == drawn_bitmaps().end())
        return std::nullopt;
    return found->second(ratio);
}

TListBitmaps::TListBitmaps(const TResourceLookup& lookup)
{
    // The check asks for the names in the order of the bitmaps' numbers.
    std::array<std::optional<QImage>, SHST_list_bitmap_count> found;
    std::size_t next = 0;
    SHST_check_list_bitmaps(
        [&](const std::string& name)
        {
            names_[next] = name;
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

const QImage& TListBitmaps::bitmap(int number, double ratio) const
{
    if (ratio == 1.0)
        return bitmap(number);
    auto drawn = drawn_for_ratio_.find(ratio);
    if (drawn == drawn_for_ratio_.end())
    {
        std::array<QImage, SHST_list_bitmap_count> bitmaps;
        for (std::size_t i = 0; i < bitmaps.size(); ++i)
            bitmaps[i] = SHST_list_bitmap_resource(names_[i], ratio).value_or(bitmaps_[i]);
        drawn = drawn_for_ratio_.emplace(ratio, std::move(bitmaps)).first;
    }
    return drawn->second[index_of(number)];
}

const QImage& TListBitmaps::inverted_bitmap(int number, double ratio) const
{
    QImage& inverted = inverted_for_ratio_[ratio][index_of(number)];
    if (inverted.isNull())
    {
        inverted = bitmap(number, ratio);
        inverted.invertPixels();
    }
    return inverted;
}

const TListBitmaps& GLB_list_bitmaps()
{
    static const TListBitmaps bitmaps;
    return bitmaps;
}

} // namespace velmora
