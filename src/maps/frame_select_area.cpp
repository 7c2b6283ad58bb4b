// The bitmap readers come before Qt, whose "emit" they use as a name.
// clang-format off
#include "pictures/bitmap_resources.h"
// clang-format on
#include "maps/frame_select_area.h"

#include "areas/area_eastrel.h"
#include "areas/area_westrel.h"
#include "core/text_section.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <stack>

namespace velmora
{

namespace
{
constexpr int buttons_above_bottom = 50;
constexpr int button_gap = 10;

void give_picture(TFrameSelectArea& frame, TAreaFrameKind kind)
{
    const TAreaFramePicture& picture = *area_frame_picture(kind);
    frame.load_map_bitmap(std::string(picture.resource_name));
    frame.create_items(static_cast<int>(picture.seeds.size()));
    for (std::size_t i = 0; i < picture.seeds.size(); ++i)
        frame.set_seeds(static_cast<int>(i), picture.seeds[i]);
}
} // namespace

void flood_fill_surface(QImage& image, QPoint start, QRgb surface, QRgb colour)
{
    if (surface == colour || !image.rect().contains(start) || image.pixel(start) != surface)
        return;
    std::stack<QPoint> open;
    open.push(start);
    while (!open.empty())
    {
        const QPoint p = open.top();
        open.pop();
        if (!image.rect().contains(p) || image.pixel(p) != surface)
            continue;
        image.setPixel(p, colour);
        open.push(QPoint(p.x() + 1, p.y()));
        open.push(QPoint(p.x() - 1, p.y()));
        open.push(QPoint(p.x(), p.y() + 1));
        open.push(QPoint(p.x(), p.y() - 1));
    }
}

TFrameSelectArea::TFrameSelectArea(QWidget* parent) : QWidget(parent)
{
    constexpr TTextSection texts{AREA_frame_text_section};
    title_ = texts.line(1);
    clear_all_button_ = new QPushButton(to_qstring(texts.line(2)), this);
    select_all_button_ = new QPushButton(to_qstring(texts.line(3)), this);
    connect(clear_all_button_, &QPushButton::clicked, this, [this] { clear_all(); });
    connect(select_all_button_, &QPushButton::clicked, this, [this] { select_all(); });
    resize(320, 240);
}

bool TFrameSelectArea::load_map_bitmap(const std::string& resource_name)
{
    const std::optional<QImage> bitmap = bitmap_from_resource(resource_name);
    if (!bitmap)
        return false;
    bitmap_ = bitmap->convertToFormat(QImage::Format_RGB32);
    picture_ = bitmap_;
    setFixedSize(bitmap_.size());
    const int y = bitmap_.height() - buttons_above_bottom;
    clear_all_button_->move(button_gap, y);
    select_all_button_->move(button_gap + clear_all_button_->sizeHint().width() + button_gap, y);
    return true;
}

void TFrameSelectArea::create_items(int count)
{
    items_.assign(static_cast<std::size_t>(std::max(0, count)), {});
}

void TFrameSelectArea::set_seeds(int index, std::vector<TSeedPoint> seeds)
{
    if (index >= 0 && index < item_count())
        items_[static_cast<std::size_t>(index)].seeds = std::move(seeds);
}

bool TFrameSelectArea::item_selected(int index) const
{
    return index >= 0 && index < item_count() && items_[static_cast<std::size_t>(index)].selected;
}

bool TFrameSelectArea::can_close() const
{
    return std::any_of(items_.begin(), items_.end(),
                       [](const TAreaItemHandler& item) { return item.selected; });
}

bool TFrameSelectArea::item_is_selectable(int) const
{
    return true;
}

void TFrameSelectArea::set_given_flags(const TAreaFlags& flags)
{
    given_ = flags;
    for (int i = 0; i < item_count(); ++i)
        items_[static_cast<std::size_t>(i)].selected = flags.test(static_cast<std::size_t>(i));
}

bool TFrameSelectArea::selection_changed() const
{
    for (int i = 0; i < item_count(); ++i)
        if (items_[static_cast<std::size_t>(i)].selected !=
            given_.test(static_cast<std::size_t>(i)))
            return true;
    return false;
}

void TFrameSelectArea::paint_item(int index)
{
    const TAreaItemHandler& item = items_[static_cast<std::size_t>(index)];
    const QRgb colour = item.selected ? AREA_selected_colour : AREA_unselected_colour;
    const QRgb other = item.selected ? AREA_unselected_colour : AREA_selected_colour;
    for (const TSeedPoint& seed : item.seeds)
        flood_fill_surface(picture_, QPoint(seed.x, seed.y), other, colour);
    update();
}

void TFrameSelectArea::paint_all()
{
    picture_ = bitmap_;
    for (int i = 0; i < item_count(); ++i)
        if (item_is_selectable(i))
            paint_item(i);
    update();
}

void TFrameSelectArea::click_at(QPoint position)
{
    if (!picture_.rect().contains(position))
        return;
    const QRgb clicked = picture_.pixel(position);
    if (clicked != AREA_selected_colour && clicked != AREA_unselected_colour)
        return;
    const QRgb other =
        clicked == AREA_selected_colour ? AREA_unselected_colour : AREA_selected_colour;
    flood_fill_surface(picture_, position, clicked, other);
    for (int i = 0; i < item_count(); ++i)
    {
        TAreaItemHandler& item = items_[static_cast<std::size_t>(i)];
        const bool disagrees =
            std::any_of(item.seeds.begin(), item.seeds.end(),
                        [&](const TSeedPoint& seed)
                        {
                            const QPoint p(seed.x, seed.y);
                            if (!picture_.rect().contains(p))
                                return false;
                            return (picture_.pixel(p) == AREA_selected_colour) != item.selected;
                        });
        if (disagrees)
        {
            item.selected = !item.selected;
            paint_item(i);
        }
    }
    update();
}

void TFrameSelectArea::set_all_selectable(bool selected)
{
    for (int i = 0; i < item_count(); ++i)
        if (item_is_selectable(i))
        {
            items_[static_cast<std::size_t>(i)].selected = selected;
            paint_item(i);
        }
}

void TFrameSelectArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

void TFrameSelectArea::mousePressEvent(QMouseEvent* event)
{
    click_at(event->position().toPoint());
}

TFrameSelectWestrelArea::TFrameSelectWestrelArea(QWidget* parent) : TFrameSelectArea(parent)
{
    give_picture(*this, TAreaFrameKind::westrel);
    clear_all_button()->hide();
    select_all_button()->hide();
}

bool TFrameSelectWestrelArea::can_close() const
{
    return item_selected(TWestrelArea::home_country_1) ||
           item_selected(TWestrelArea::home_country_2) ||
           item_selected(TWestrelArea::home_country_3);
}

TFrameSelectEastrelArea::TFrameSelectEastrelArea(QWidget* parent) : TFrameSelectArea(parent)
{
    give_picture(*this, TAreaFrameKind::eastrel);
}

bool TFrameSelectEastrelArea::item_is_selectable(int index) const
{
    return index < TEastrelArea::first_never_selected || index > TEastrelArea::last_never_selected;
}

TFrameSelectCountryArea::TFrameSelectCountryArea(QWidget* parent) : TFrameSelectArea(parent)
{
    create_items(2);
}

TFrameSelectArea* create_selection_frame(const TArea& area, QWidget& host)
{
    TFrameSelectArea* frame = nullptr;
    switch (area.frame_kind())
    {
    case TAreaFrameKind::westrel:
        frame = new TFrameSelectWestrelArea(&host);
        break;
    case TAreaFrameKind::eastrel:
        frame = new TFrameSelectEastrelArea(&host);
        break;
    case TAreaFrameKind::country:
        frame = new TFrameSelectCountryArea(&host);
        break;
    }
    frame->move(std::max(0, (host.width() - frame->width()) / 2),
                std::max(0, (host.height() - frame->height()) / 2));
    return frame;
}

bool show_in_frame(const TArea& area, TFrameSelectArea& frame)
{
    if (frame.item_count() != area.count())
    {
        GLB_message(AREA_frame_mismatch_message, mb::icon_stop);
        return false;
    }
    frame.set_given_flags(area.flags());
    return true;
}

bool take_from_frame(TArea& area, const TFrameSelectArea& frame)
{
    if (frame.item_count() != area.count())
    {
        GLB_message(AREA_frame_mismatch_message, mb::icon_stop);
        return false;
    }
    for (int i = 0; i < area.count(); ++i)
        area.set(i, frame.item_selected(i));
    return true;
}

} // namespace velmora
