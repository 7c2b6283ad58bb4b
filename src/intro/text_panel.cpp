/*
 * Draws a wrapped, marked-up text in a framed child panel and opens a web page when its link is
 * clicked. A derived class calls lay_out, which stores the wrapped text, the line measures and the
 * link areas; painting and clicking work from that stored state. The panel starts hidden, and
 * laying it out does not show it.
 */
#include "intro/text_panel.h"

#include "core/gui/frames.h"
#include "core/gui/legible_colours.h"
#include "core/gui/text_renderer.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace velmora
{

TTextPanel::TTextPanel(QWidget* owner, const TListFonts& fonts)
    : TFormWithUnderlinedItems(owner, Qt::FramelessWindowHint), fonts_(fonts)
{
    setAutoFillBackground(true);
    hide();
}

void TTextPanel::lay_out(QPoint at, const std::string& text, const std::string& address)
{
    const TListFont& font = fonts_.list_font();
    line_height_ = fonts_.text_height();
    const TWrappedText wrapped = wrap_marked_up_text(text, panel_width - 2 * text_left, font.font);
    text_ = wrapped.text;
    line_count_ = wrapped.line_count;
    set_link(address);
    // One line more than the text has: with 4 lines of 15 pixels the last baseline is at 60 and
    // the height is 75, which leaves room for descenders and the lower edge.
    const int height = (line_count_ + 1) * line_height_;
    const QSize owner = parentWidget() ? parentWidget()->size() : QSize(panel_width, height);
    // Near the owner's edges the panel moves left and up, but never past its left or top edge.
    setGeometry(std::max(0, std::min(at.x(), owner.width() - panel_width - edge_room)),
                std::max(0, std::min(at.y(), owner.height() - height - edge_room)), panel_width,
                height);
    set_underlined_items(
        layout_marked_up_text(text_, text_end(), line_height_, font.font, font.colour).links,
        font.height);
    update();
}

void TTextPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TListFont& font = fonts_.list_font();
    TTextPaintOptions transparent;
    transparent.transparent = true;
    transparent.window_colour = GLB_background_of(*this);
    draw_marked_up_text(painter, text_end(), line_height_, text_, font.font,
                        GLB_text_colour_of(*this), transparent);
    draw_window_frame(painter, rect(), *this);
}

void TTextPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (has_link() && is_on_link(at.x(), at.y()) && open_web_page_)
        open_web_page_(link());
    // Accepted even off the link, or Qt would pass the click on to the owner underneath.
    event->accept();
}

} // namespace velmora
