/*
 * Keeps the list of underlined runs that a derived window reports and answers mouse and keyboard
 * from it. The runs are in content coordinates, so mouse handlers add the scroll position to a
 * point and the focus frame subtracts it again. Tab moves one index through the same list, and a
 * key on the current item becomes a mouse press, so both ways of opening go through the virtual
 * mousePressEvent.
 */
#include "panels/form_with_underlined_items.h"

#include "core/gui/accessible_names.h"
#include "platform/gui/qt_text.h"
#include "web/web_pages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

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
    // Without tracking, Qt sends moves only while a button is held, and the hand would not appear
    // on hovering.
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
    // The index survives a new layout while it is in range: item 2 stays with three links but
    // becomes -1 with two.
    if (current_item_ >= static_cast<int>(links_.size()))
        current_item_ = -1;
    // A window of links takes the keys, so that they reach its links.
    if (!links_.empty() && focusPolicy() == Qt::NoFocus)
        setFocusPolicy(Qt::StrongFocus);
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

void TFormWithUnderlinedItems::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (current_item_ < 0 ||
        (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space))
    {
        QWidget::keyPressEvent(event);
        return;
    }
    // The same as a click on the item's words: the windows open what lies under a click.
    const QRect item = current_item_rect();
    // Two pixels above the rectangle's bottom is one above the underline: with underline_y 40 and
    // no scroll, the bottom is 41 and the click lands at 39.
    const QPointF at(item.center().x(), item.bottom() - 2);
    QMouseEvent click(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&click);
}

void TFormWithUnderlinedItems::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (links_.empty())
        return;
    if (event->reason() == Qt::TabFocusReason)
        make_current(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        make_current(static_cast<int>(links_.size()) - 1);
}

void TFormWithUnderlinedItems::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    make_current(-1);
}

bool TFormWithUnderlinedItems::focusNextPrevChild(bool next)
{
    // With three links and none current, Tab gives 0 and Shift+Tab gives 2. From item 2 Tab gives
    // 3, which is out of range and lets the focus leave, as both results for an empty list do.
    const int to = current_item_ < 0 ? (next ? 0 : static_cast<int>(links_.size()) - 1)
                                     : current_item_ + (next ? 1 : -1);
    // Qt also hands a focused child's request up to its parent; the items are stepped through only
    // while this widget itself has the focus.
    if (hasFocus() && to >= 0 && to < static_cast<int>(links_.size()))
    {
        make_current(to);
        return true;
    }
    make_current(-1);
    return QWidget::focusNextPrevChild(next);
}

void TFormWithUnderlinedItems::make_current(int item)
{
    if (item == current_item_)
        return;
    current_item_ = item;
    if (item >= 0)
        GLB_tell_accessible_description(*this,
                                        to_qstring(links_[static_cast<std::size_t>(item)].text));
    update();
}

QRect TFormWithUnderlinedItems::current_item_rect() const
{
    // Needs a current item: -1 cast to std::size_t is out of range and makes at() throw.
    const TLinkRun& run = links_.at(static_cast<std::size_t>(current_item_));
    const int scrolled = vertical_scroll_position();
    return QRect(QPoint(run.left - 1, run.top - scrolled),
                 QPoint(run.right, run.underline_y + 1 - scrolled));
}

bool TFormWithUnderlinedItems::event(QEvent* event)
{
    // The window's paintEvent runs inside this call, so its painter is finished before the frame
    // is drawn, and Qt still permits painting because the paint event is being delivered.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && current_item_ >= 0 && hasFocus())
    {
        QPainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = current_item_rect();
        frame.backgroundColor = palette().color(backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
    return handled;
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
