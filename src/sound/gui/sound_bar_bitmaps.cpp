#include "sound/gui/sound_bar_bitmaps.h"

#include "core/gui/device_pictures.h"

#include <QPainter>
#include <QPolygon>
#include <map>

namespace velmora
{

namespace
{

// The sign's colour on a button without and with the keyboard focus.
const QColor sign_colour(0, 0, 0);
const QColor focused_sign_colour(0, 0, 220);
const QColor disc_colour(150, 150, 150);

// Transparent, so the button's face shows around the sign.
QImage blank()
{
    QImage image(SB_bitmap_size, SB_bitmap_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void draw_play_sign(TDevicePicture& picture, const QColor& colour)
{
    QPainter& painter = picture.shapes();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QPolygon triangle({QPoint(2, 0), QPoint(2, SB_bitmap_size - 1),
                             QPoint(SB_bitmap_size - 1, SB_bitmap_size / 2)});
    painter.drawPolygon(triangle);
}

// Two bars of equal width, as far from the edges as each other.
void draw_pause_sign(TDevicePicture& picture, const QColor& colour)
{
    const int side = picture.device_length(SB_bitmap_size);
    const int edge = picture.device_length(1);
    const int bar = picture.device_length(3);
    picture.fill_device(QRect(edge, 0, bar, side), colour);
    picture.fill_device(QRect(side - edge - bar, 0, bar, side), colour);
}

// A little disc behind the sign: the recording plays from an audio CD.
void draw_disc(TDevicePicture& picture)
{
    QPainter& painter = picture.shapes();
    painter.setPen(disc_colour);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(0, 0, SB_bitmap_size - 1, SB_bitmap_size - 1);
}

QImage sign_bitmap(bool playing, bool focused, bool audio_cd, double ratio)
{
    TDevicePicture picture(QSize(SB_bitmap_size, SB_bitmap_size), ratio,
                           QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    if (audio_cd)
        draw_disc(picture);
    const QColor& colour = focused ? focused_sign_colour : sign_colour;
    if (playing)
        draw_pause_sign(picture, colour);
    else
        draw_play_sign(picture, colour);
    return picture.take();
}

QImage drag_cursor()
{
    QImage image(SB_drag_cursor_size, SB_drag_cursor_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QPolygon arrow({QPoint(0, 0), QPoint(0, 15), QPoint(4, 11), QPoint(7, 17), QPoint(9, 16),
                          QPoint(6, 10), QPoint(11, 10)});
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    // The bar: its button with the play sign, and the scroll bar beside it.
    painter.setPen(Qt::black);
    painter.setBrush(QColor(212, 208, 200));
    painter.drawRect(10, 19, 10, 10);
    painter.drawRect(21, 21, 10, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sign_colour);
    painter.drawPolygon(QPolygon({QPoint(13, 21), QPoint(13, 27), QPoint(18, 24)}));
    return image;
}

using TBitmapDrawing = QImage (*)(double ratio);

const std::map<std::string, TBitmapDrawing>& drawn_bitmaps()
{
    static const std::map<std::string, TBitmapDrawing> bitmaps{
        {SB_not_playing_bitmap, [](double r) { return sign_bitmap(false, false, false, r); }},
        {SB_playing_bitmap, [](double r) { return sign_bitmap(true, false, false, r); }},
        {SB_not_playing_cursor_bitmap, [](double r) { return sign_bitmap(false, true, false, r); }},
        {SB_playing_cursor_bitmap, [](double r) { return sign_bitmap(true, true, false, r); }},
        {SB_audio_cd_not_playing_bitmap,
         [](double r) { return sign_bitmap(false, false, true, r); }},
        {SB_audio_cd_playing_bitmap, [](double r) { return sign_bitmap(true, false, true, r); }},
        {SB_drag_cursor_bitmap, [](double) { return drag_cursor(); }},
    };
    return bitmaps;
}

// In the order of the array: not playing, playing, each then focused; the two of audio CDs.
constexpr std::array<const char*, 6> bitmap_names{
    SB_not_playing_bitmap,          SB_playing_bitmap,
    SB_not_playing_cursor_bitmap,   SB_playing_cursor_bitmap,
    SB_audio_cd_not_playing_bitmap, SB_audio_cd_playing_bitmap,
};

} // namespace

std::optional<QImage> SB_sound_bar_bitmap_resource(const std::string& name, double ratio)
{
    const auto found = drawn_bitmaps().find(name);
    if (found == drawn_bitmaps().end())
        return std::nullopt;
    return found->second(ratio);
}

const TSoundBarBitmaps::TSet& TSoundBarBitmaps::set(double ratio) const
{
    auto drawn = sets_.find(ratio);
    if (drawn == sets_.end())
    {
        TSet bitmaps;
        for (std::size_t i = 0; i < bitmap_names.size(); ++i)
            bitmaps[i] = SB_sound_bar_bitmap_resource(bitmap_names[i], ratio).value_or(blank());
        drawn = sets_.emplace(ratio, std::move(bitmaps)).first;
    }
    return drawn->second;
}

const QImage& TSoundBarBitmaps::bitmap(bool playing, bool focused, double ratio) const
{
    return set(ratio)[(playing ? 1 : 0) + (focused ? 2 : 0)];
}

const QImage& TSoundBarBitmaps::audio_cd_bitmap(bool playing, double ratio) const
{
    return set(ratio)[playing ? 5 : 4];
}

const TSoundBarBitmaps& GLB_sound_bar_bitmaps()
{
    static const TSoundBarBitmaps bitmaps;
    return bitmaps;
}

} // namespace velmora
