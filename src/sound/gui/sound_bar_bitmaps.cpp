#include "sound/gui/sound_bar_bitmaps.h"

#include "core/gui/device_pictures.h"
#include "core/gui/legible_colours.h"

#include <QPainter>
#include <QPolygon>
#include <map>

namespace velmora
{

namespace
{

// The sign's colour on a button without and with the keyboard focus, and the audio CD's disc.
struct TSignColours
{
    QColor sign;
    QColor focused;
    QColor disc;
};

const TSignColours usual_colours{QColor(0, 0, 0), QColor(0, 0, 220), QColor(150, 150, 150)};

// The button's text colour for the sign, the usual ones for the rest, each where it stands out
// from the face, else the nearest that does. The signs are small: they get the contrast of texts.
TSignColours colours_on(const TButtonColours& button)
{
    const auto on_face = [&button](const QColor& colour)
    { return GLB_legible_colour(colour, button.face); };
    return {on_face(button.text), on_face(usual_colours.focused), on_face(usual_colours.disc)};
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
void draw_disc(TDevicePicture& picture, const QColor& colour)
{
    QPainter& painter = picture.shapes();
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(0, 0, SB_bitmap_size - 1, SB_bitmap_size - 1);
}

QImage sign_bitmap(bool playing, bool focused, bool audio_cd, double ratio,
                   const TSignColours& colours = usual_colours)
{
    TDevicePicture picture(QSize(SB_bitmap_size, SB_bitmap_size), ratio,
                           QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    if (audio_cd)
        draw_disc(picture, colours.disc);
    const QColor& colour = focused ? colours.focused : colours.sign;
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
    painter.setBrush(usual_colours.sign);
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
struct TSetEntry
{
    bool playing;
    bool focused;
    bool audio_cd;
};
constexpr std::array<TSetEntry, 6> set_entries{{
    {false, false, false},
    {true, false, false},
    {false, true, false},
    {true, true, false},
    {false, false, true},
    {true, false, true},
}};

} // namespace

std::optional<QImage> SB_sound_bar_bitmap_resource(const std::string& name, double ratio)
{
    const auto found = drawn_bitmaps().find(name);
    if (found == drawn_bitmaps().end())
        return std::nullopt;
    return found->second(ratio);
}

const TSoundBarBitmaps::TSet&
TSoundBarBitmaps::set(double ratio, const std::optional<TButtonColours>& button) const
{
    TSetKey key{ratio, std::nullopt};
    if (button)
        key.second = std::pair(button->face.rgb(), button->text.rgb());
    auto drawn = sets_.find(key);
    if (drawn == sets_.end())
    {
        const TSignColours colours = button ? colours_on(*button) : usual_colours;
        TSet bitmaps;
        for (std::size_t i = 0; i < set_entries.size(); ++i)
        {
            const TSetEntry& entry = set_entries[i];
            bitmaps[i] = sign_bitmap(entry.playing, entry.focused, entry.audio_cd, ratio, colours);
        }
        drawn = sets_.emplace(key, std::move(bitmaps)).first;
    }
    return drawn->second;
}

const QImage& TSoundBarBitmaps::bitmap(bool playing, bool focused, double ratio,
                                       const std::optional<TButtonColours>& button) const
{
    return set(ratio, button)[(playing ? 1 : 0) + (focused ? 2 : 0)];
}

const QImage& TSoundBarBitmaps::audio_cd_bitmap(bool playing, double ratio) const
{
    return set(ratio, std::nullopt)[playing ? 5 : 4];
}

const TSoundBarBitmaps& GLB_sound_bar_bitmaps()
{
    static const TSoundBarBitmaps bitmaps;
    return bitmaps;
}

} // namespace velmora
