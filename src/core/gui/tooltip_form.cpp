/*
 * Shows a small framed window whose text is painted by a function the caller supplies. The
 * constructor fixes size, colours and position; showing the window starts a timer that compares
 * the pointer with the hot rectangle, and closing it hides the window, which stops the timer.
 * Pointer and rectangle are both in screen coordinates.
 */
#include "core/gui/tooltip_form.h"

#include "core/gui/list_fonts.h"

#include <QCursor>
#include <QPainter>
#include <QToolTip>

namespace velmora
{

namespace
{

constexpr int text_x = 5;
constexpr int top_margin = 2;
const QColor frame_colour(0, 128, 0);

} // namespace

// line_count sets the height and the text position; it is not worked out from text, so the caller
// must pass the number of lines the drawing will use. Values below 1 count as 1. Without a pointer
// function the real cursor is used, so check_pointer() can call it untested.
TTooltipForm::TTooltipForm(QWidget* owner, const QFont& font, QPoint screen_position,
                           int client_width, int line_count, QRect hot_rectangle,
                           TTooltipDrawing drawing, std::string text,
                           TPointerPosition pointer_position)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      line_count_(std::max(1, line_count)), line_height_(0), hot_rectangle_(hot_rectangle),
      drawing_(std::move(drawing)), text_(std::move(text)),
      pointer_position_(pointer_position ? std::move(pointer_position)
                                         : TPointerPosition([] { return QCursor::pos(); }))
{
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    setPalette(colours);
    setAutoFillBackground(true);
    // The height of the sample "abcdefghj" is the font's cell height.
    line_height_ = GLB_text_height(font) + 2;
    // Needs the line height set just above: 3 lines of height 16 give 3 x 16 + 2 = 50 pixels.
    setFixedSize(client_width, line_count_ * line_height_ + top_margin);
    move(screen_position);
    timer_.setInterval(check_interval_ms);
    connect(&timer_, &QTimer::timeout, this, &TTooltipForm::check_pointer);
}

void TTooltipForm::check_pointer()
{
    if (!hot_rectangle_.contains(pointer_position_()))
        close();
}

void TTooltipForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    timer_.start();
}

void TTooltipForm::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

void TTooltipForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(frame_colour, 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle, so
    // it is made smaller by 1 to keep them inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    // For 3 lines of height 16 the last line's top is 2 x 16 + 2 = 34. Without a drawing function
    // only the frame appears.
    if (drawing_)
        drawing_(painter, QPoint(text_x, (line_count_ - 1) * line_height_ + top_margin),
                 line_height_, text_);
}

} // namespace velmora
