#include "panels/form_with_underlined_items.h"

#include "web/web_pages.h"

#include <QMouseEvent>

namespace velmora
{

namespace
{
// How far down the test for an underline may look at all.
constexpr int link_search_limit = 10000;
} // namespace

TFormWithUnderlinedItems::TFormWithUnderlinedItems(QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags)
{
    setMouseTracking(true);
}

bool TFormWithUnderlinedItems::is_on_link(int x, int y) const
{
    return find_link(links_, x, y, font_height_, link_search_limit).found;
}

void TFormWithUnderlinedItems::set_link(std::string address)
{
    link_ = std::move(address);
}

void TFormWithUnderlinedItems::set_underlined_items(std::vector<TLinkRun> links, int font_height)
{
    links_ = std::move(links);
    font_height_ = font_height;
}

void TFormWithUnderlinedItems::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    set_hand_cursor(false);
}

void TFormWithUnderlinedItems::hideEvent(QHideEvent* event)
{
    set_hand_cursor(false);
    QWidget::hideEvent(event);
}

void TFormWithUnderlinedItems::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    set_hand_cursor(is_on_link(at.x(), at.y() + vertical_scroll_position()));
    QWidget::mouseMoveEvent(event);
}

void TFormWithUnderlinedItems::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (has_link() && is_on_link(at.x(), at.y() + vertical_scroll_position()))
        open_web_page(this, link_);
    event->accept();
}

void TFormWithUnderlinedItems::set_hand_cursor(bool hand)
{
    if (hand == hand_cursor_)
        return;
    hand_cursor_ = hand;
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

} // namespace velmora
