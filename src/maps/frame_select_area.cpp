// The bitmap readers come before Qt, whose "emit" they use as a name.
// clang-format off
#include "pictures/bitmap_resources.h"
// clang-format on
#include "maps/frame_select_area.h"

#include "areas/area_eastrel.h"
#include "areas/area_westrel.h"
#include "core/gui/accessible_names.h"
#include "core/text_section.h"
#include "pictures/fine_pictures.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <stack>

namespace velmora
{

namespace
{
constexpr int buttons_above_bottom = 50;
constexpr int button_gap = 10;

// The order matters: loading sizes the pixel map, create_items resets it and sets the item count,
// and set_seeds ignores indexes beyond that count and marks the shapes in the map. The kind must
// have a picture, as the result is dereferenced.
void give_picture(TFrameSelectArea& frame, TAreaFrameKind kind)
{
    const TAreaFramePicture& picture = *area_frame_picture(kind);
    frame.load_map_bitmap(std::string(picture.resource_name));
    frame.create_items(static_cast<int>(picture.seeds.size()));
    for (std::size_t i = 0; i < picture.seeds.size(); ++i)
        frame.set_seeds(static_cast<int>(i), picture.seeds[i]);
}

// Visits the 4-connected pixels from start that lie inside bounds and on the surface, marking
// each; marking must take a pixel off the surface.
template <typename OnSurface, typename Mark>
void visit_surface(QRect bounds, QPoint start, OnSurface on_surface, Mark mark)
{
    // An explicit stack, so that a large surface does not use up the call stack.
    std::stack<QPoint> open;
    open.push(start);
    while (!open.empty())
    {
        const QPoint p = open.top();
        open.pop();
        // Neighbours can push the same pixel several times. The first visit marks it, and this
        // test then drops the rest.
        if (!bounds.contains(p) || !on_surface(p))
            continue;
        mark(p);
        open.push(QPoint(p.x() + 1, p.y()));
        open.push(QPoint(p.x() - 1, p.y()));
        open.push(QPoint(p.x(), p.y() + 1));
        open.push(QPoint(p.x(), p.y() - 1));
    }
}
} // namespace

void flood_fill_surface(QImage& image, QPoint start, QRgb surface, QRgb colour)
{
    // With equal colours, marking would not take a pixel off the surface and the fill would not
    // end.
    if (surface == colour)
        return;
    visit_surface(
        image.rect(), start, [&](QPoint p) { return image.pixel(p) == surface; },
        [&](QPoint p) { image.setPixel(p, colour); });
}

TFrameSelectArea::TFrameSelectArea(QWidget* parent) : QWidget(parent)
{
    constexpr TTextSection texts{AREA_frame_text_section};
    title_ = texts.line(1);
    clear_all_button_ = new QPushButton(to_qstring(texts.line(2)), this);
    select_all_button_ = new QPushButton(to_qstring(texts.line(3)), this);
    connect(clear_all_button_, &QPushButton::clicked, this, [this] { clear_all(); });
    connect(select_all_button_, &QPushButton::clicked, this, [this] { select_all(); });
    // The size of a frame without a picture, such as the country one; load_map_bitmap replaces it
    // with the picture's size.
    resize(320, 240);
    setMouseTracking(true); // the name of the area under the pointer
    // Focus by Tab as well as by click, which the arrow keys and Space need.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(to_qstring(title_));
}

bool TFrameSelectArea::load_map_bitmap(const std::string& resource_name)
{
    const std::optional<QImage> bitmap = bitmap_from_resource(resource_name);
    // A resource that is not found leaves the frame as it was.
    if (!bitmap)
        return false;
    // Each pixel then holds a full colour. In an indexed picture setPixel would take a palette
    // index instead of a QRgb.
    bitmap_ = bitmap->convertToFormat(QImage::Format_RGB32);
    // bitmap_ stays as loaded and is what areas are looked up from; picture_ is the copy that gets
    // painted.
    picture_ = bitmap_;
    load_fine_bitmap(resource_name);
    area_of_pixel_.assign(
        static_cast<std::size_t>(bitmap_.width()) * static_cast<std::size_t>(bitmap_.height()), 0);
    setFixedSize(bitmap_.size());
    // A picture 300 high puts the buttons at y 250. If the first is 80 wide, the second starts at
    // x 10 + 80 + 10 = 100.
    const int y = bitmap_.height() - buttons_above_bottom;
    clear_all_button_->move(button_gap, y);
    select_all_button_->move(button_gap + clear_all_button_->sizeHint().width() + button_gap, y);
    return true;
}

void TFrameSelectArea::load_fine_bitmap(const std::string& resource_name)
{
    fine_bitmap_ =
        PIC_fine_picture(bitmap_from_resource(resource_name + std::string(area_frame_fine_suffix)),
                         bitmap_.size(), area_frame_fine_scale);
    fine_picture_ = fine_bitmap_;
}

void TFrameSelectArea::create_items(int count)
{
    // A negative count gives no items. The new items have no seeds, so the marks of the former
    // ones are wiped too.
    items_.assign(static_cast<std::size_t>(std::max(0, count)), {});
    std::fill(area_of_pixel_.begin(), area_of_pixel_.end(), 0);
}

void TFrameSelectArea::set_seeds(int index, std::vector<TSeedPoint> seeds)
{
    if (index < 0 || index >= item_count())
        return;
    items_[static_cast<std::size_t>(index)].seeds = std::move(seeds);
    mark_shapes_of(index);
}

void TFrameSelectArea::mark_shapes_of(int index)
{
    if (area_of_pixel_.empty())
        return;
    // Stored one higher, since 0 means "no area": index 4 is stored as 5, and item_at takes the 1
    // off again. One byte leaves room for 255 areas.
    const auto mark = static_cast<unsigned char>(index + 1);
    for (const TSeedPoint& seed : items_[static_cast<std::size_t>(index)].seeds)
        visit_surface(
            bitmap_.rect(), QPoint(seed.x, seed.y),
            [&](QPoint p) {
                // Only unclaimed pixels of the unselected colour are taken, so a shape ends at its
                // border, and a shape reached from two areas' seeds stays with the first.
                return area_of_pixel_[pixel_index(p)] == 0 &&
                       bitmap_.pixel(p) == AREA_unselected_colour;
            },
            [&](QPoint p) { area_of_pixel_[pixel_index(p)] = mark; });
}

std::size_t TFrameSelectArea::pixel_index(QPoint position) const
{
    // Row by row: in a picture 300 wide, the point (20, 2) is 2 * 300 + 20 = 620.
    return static_cast<std::size_t>(position.y()) * static_cast<std::size_t>(bitmap_.width()) +
           static_cast<std::size_t>(position.x());
}

int TFrameSelectArea::item_at(QPoint position) const
{
    // Outside the picture, or before one is loaded, there is no area. Borders hold 0 and come out
    // as -1 as well.
    if (!bitmap_.rect().contains(position) || area_of_pixel_.empty())
        return -1;
    return static_cast<int>(area_of_pixel_[pixel_index(position)]) - 1;
}

std::string TFrameSelectArea::area_name(int) const
{
    return {};
}

std::string TFrameSelectArea::name_at(QPoint position) const
{
    const int index = item_at(position);
    return index < 0 ? std::string() : area_name(index);
}

bool TFrameSelectArea::item_selected(int index) const
{
    return index >= 0 && index < item_count() && items_[static_cast<std::size_t>(index)].selected;
}

bool TFrameSelectArea::can_close() const
{
    // At least one area must be chosen; TFrameSelectWestrelArea asks for one of its home countries
    // instead.
    return std::any_of(items_.begin(), items_.end(),
                       [](const TAreaItemHandler& item) { return item.selected; });
}

bool TFrameSelectArea::item_is_selectable(int) const
{
    return true;
}

void TFrameSelectArea::set_given_flags(const TAreaFlags& flags)
{
    // Kept as the state that selection_changed compares with, so an area toggled twice counts as
    // unchanged.
    given_ = flags;
    for (int i = 0; i < item_count(); ++i)
        items_[static_cast<std::size_t>(i)].selected = flags.test(static_cast<std::size_t>(i));
    paint_all();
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
    const bool selected = items_[static_cast<std::size_t>(index)].selected;
    // Expects the flag to be changed already and fills from the opposite colour: a newly selected
    // area goes from unselected to selected. If it shows the right colour already, the fill stops
    // at its first pixel, so painting twice does no harm.
    fill_item(index, selected ? AREA_unselected_colour : AREA_selected_colour,
              selected ? AREA_selected_colour : AREA_unselected_colour);
    update();
}

// Both pictures, so that the one shown follows whatever the screen's pixels.
void TFrameSelectArea::fill_item(int index, QRgb surface, QRgb colour)
{
    // Seeds are in coordinates of the normal picture and are scaled for the fine one, which may be
    // null. A seed on a pixel of another colour fills nothing.
    for (const TSeedPoint& seed : items_[static_cast<std::size_t>(index)].seeds)
    {
        flood_fill_surface(picture_, QPoint(seed.x, seed.y), surface, colour);
        if (!fine_picture_.isNull())
            for (const TSeedPoint& fine : scaled_seed(seed, area_frame_fine_scale))
                flood_fill_surface(fine_picture_, QPoint(fine.x, fine.y), surface, colour);
    }
}

void TFrameSelectArea::paint_all()
{
    // Starting from the pictures as loaded drops all earlier fills and leaves the areas that
    // cannot be selected as drawn.
    picture_ = bitmap_;
    fine_picture_ = fine_bitmap_;
    for (int i = 0; i < item_count(); ++i)
        if (item_is_selectable(i))
            paint_item(i);
    update();
}

void TFrameSelectArea::click_at(QPoint position)
{
    // The area comes from the shapes of the picture as loaded, so what the picture shows cannot
    // pull other areas along, and shapes of no area or of areas no window shows stay as drawn.
    toggle_item(item_at(position));
}

void TFrameSelectArea::toggle_item(int index)
{
    // A click on a border or outside the shapes arrives here as -1.
    if (index < 0 || !item_is_selectable(index))
        return;
    TAreaItemHandler& item = items_[static_cast<std::size_t>(index)];
    item.selected = !item.selected;
    paint_item(index);
    // A click can toggle an area other than the current one, and the description covers only the
    // current one.
    if (index == current_)
        tell_current();
}

void TFrameSelectArea::step_current(int step)
{
    const int count = item_count();
    int index = current_;
    // At most one full round, so the loop ends even if no area qualifies, and current_ then stays
    // as it was. With no items it does not run, which also avoids a division by zero.
    for (int tried = 0; tried < count; ++tried)
    {
        // Wraps both ways: of 20 areas, 19 steps forward to (19 + 1 + 20) % 20 = 0. With no
        // current area, -1 steps forward to 0; backward it is taken as 0 first and gives 19, where
        // -1 itself would give 18 and skip the last.
        index = ((index < 0 && step < 0 ? 0 : index) + step + count) % count;
        // An area without seeds has no place for the ring, and paintEvent takes the first seed
        // unchecked.
        if (item_is_selectable(index) && !items_[static_cast<std::size_t>(index)].seeds.empty())
        {
            current_ = index;
            tell_current();
            update();
            return;
        }
    }
}

// The current area's name and whether it is chosen, as the description screen readers say.
void TFrameSelectArea::tell_current()
{
    const int line =
        item_selected(current_) ? accessible_text::area_chosen : accessible_text::area_not_chosen;
    GLB_tell_accessible_description(*this,
                                    GLB_accessible_text(line).arg(to_qstring(area_name(current_))));
}

void TFrameSelectArea::set_all_selectable(bool selected)
{
    // Areas that cannot be selected keep their flag as well as their look.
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
    PIC_draw_picture(painter, picture_.rect(), picture_, fine_picture_);
    // The ring shows only while the keyboard works here, so both focus events ask for a repaint.
    if (!hasFocus() || current_ < 0)
        return;
    // The current area's mark: a ring in the palette's highlight, edged in its text colour so
    // that it shows on the lime, the white and the borders alike.
    const TSeedPoint& seed = items_[static_cast<std::size_t>(current_)].seeds.front();
    const QPointF centre(seed.x, seed.y);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The same circle is drawn twice, 5 wide and then 3 wide, which leaves an edge of 1 on either
    // side of the highlight.
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 5));
    painter.drawEllipse(centre, 7, 7);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
    painter.drawEllipse(centre, 7, 7);
}

void TFrameSelectArea::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step_current(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step_current(1);
        break;
    case Qt::Key_Space:
        // Space without a current area first picks one and then toggles it. If none qualifies,
        // toggle_item ignores the -1.
        if (current_ < 0)
            step_current(1);
        toggle_item(current_);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TFrameSelectArea::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The first focus picks the first usable area; later ones return to the area left.
    if (current_ < 0)
        step_current(1);
    update();
}

void TFrameSelectArea::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TFrameSelectArea::mousePressEvent(QMouseEvent* event)
{
    click_at(event->position().toPoint());
}

void TFrameSelectArea::mouseMoveEvent(QMouseEvent* event)
{
    const QString name = to_qstring(name_at(event->position().toPoint()));
    // The tool tip doubles as the memory of the last name, so moving within one area does not show
    // it again.
    if (name == toolTip())
        return;
    // Shown at once when the pointer enters another area, and hidden where there is no name.
    setToolTip(name);
    if (name.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), name, this);
}

TFrameSelectWestrelArea::TFrameSelectWestrelArea(QWidget* parent) : TFrameSelectArea(parent)
{
    give_picture(*this, TAreaFrameKind::westrel);
    // Here areas are chosen one by one, without the two buttons for all.
    clear_all_button()->hide();
    select_all_button()->hide();
}

bool TFrameSelectWestrelArea::can_close() const
{
    return item_selected(TWestrelArea::home_country_1) ||
           item_selected(TWestrelArea::home_country_2) ||
           item_selected(TWestrelArea::home_country_3);
}

std::string TFrameSelectWestrelArea::area_name(int index) const
{
    return TWestrelArea::display_name(index);
}

TFrameSelectEastrelArea::TFrameSelectEastrelArea(QWidget* parent) : TFrameSelectArea(parent)
{
    give_picture(*this, TAreaFrameKind::eastrel);
}

bool TFrameSelectEastrelArea::item_is_selectable(int index) const
{
    // The same inclusive bounds that TEastrelArea clears, so the frame cannot select what
    // select_all leaves out.
    return index < TEastrelArea::first_never_selected || index > TEastrelArea::last_never_selected;
}

std::string TFrameSelectEastrelArea::area_name(int index) const
{
    // Lines of a text section count from 1 and areas from 0.
    return TTextSection{AREA_eastrel_names_section}.line(index + 1);
}

TFrameSelectCountryArea::TFrameSelectCountryArea(QWidget* parent) : TFrameSelectArea(parent)
{
    // Two items to match the two codes of TCountryArea, as show_in_frame compares the counts.
    // Without a picture or seeds, neither clicks nor keys reach them.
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
    // Centred in the host, which owns the frame as its Qt parent. A host 400 wide puts a frame of
    // 320 at x 40; in a narrower host than the frame, 0 keeps the left and top edges in view.
    frame->move(std::max(0, (host.width() - frame->width()) / 2),
                std::max(0, (host.height() - frame->height()) / 2));
    return frame;
}

bool show_in_frame(const TArea& area, TFrameSelectArea& frame)
{
    // Flags are matched by index alone, so differing counts would give them to the wrong areas.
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
    // On a mismatch the area keeps its former flags.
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
