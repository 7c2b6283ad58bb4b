/*
 * Shows a picture's description as a small panel whose underlined locality opens a map.
 * show_picture_info must come first: it stores the wrapped text, sizes the panel and registers the
 * links, and painting and mouse presses then work from that stored state. Keys go on to the
 * parent, and closing the panel closes its map.
 */
#include "big_picture/picture_info_form.h"

#include "core/gui/frames.h"
#include "core/gui/legible_colours.h"
#include "core/gui/text_renderer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace velmora
{

TPictureInfoForm::TPictureInfoForm(QWidget* owner, TLocalityMapOpener map_opener,
                                   const TListFonts& fonts)
    : TFormWithUnderlinedItems(owner, Qt::FramelessWindowHint), fonts_(fonts),
      map_opener_(std::move(map_opener))
{
    // The text is painted transparently, so the background has to be filled before paintEvent
    // draws.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void TPictureInfoForm::show_picture_info(QPoint anchor, const std::string& text,
                                         Tlocality* locality, const std::string& name_text,
                                         Tspecies* species)
{
    text_ = text;
    // Locality and species are kept as plain pointers for a later click, so both must outlive
    // their use here.
    locality_ = locality;
    name_text_ = name_text;
    species_ = species;
    line_height_ = fonts_.text_height();
    const TListFont& font = fonts_.list_font();
    // The length counts markup characters as well as visible ones.
    int width = text.size() > longest_narrow_text ? wide_width : narrow_width;
    const TWrappedText wrapped = wrap_marked_up_text(text, width - text_left, font.font);
    wrapped_ = wrapped.text;
    line_count_ = wrapped.line_count;
    if (line_count_ == 1)
        width = wrapped.widest_line + 2 * text_left;
    // The extra line of height leaves half a line free above and below the text.
    const int height = (line_count_ + 1) * line_height_;
    const QSize owner = parentWidget() ? parentWidget()->size() : QSize(width, height);
    setGeometry(std::min(anchor.x(), owner.width() - width - edge_room),
                std::min(anchor.y(), owner.height() - height - edge_room), width, height);
    // This has to follow setGeometry, because last_line_position reads the new height. Painting
    // uses the same position, text and line height, so the links lie where the words are drawn.
    const TTextLayout layout =
        layout_marked_up_text(wrapped_, last_line_position(), line_height_, font.font, font.colour);
    set_underlined_items(layout.links, font.height);
    update();
}

QPoint TPictureInfoForm::last_line_position() const
{
    const QFontMetrics metrics(fonts_.list_font().font);
    const int text_block = line_count_ * line_height_;
    // The block of lines is centred: three lines of 20 in a height of 80 put the first baseline at
    // 10 plus the ascent and the last at 50 plus the ascent.
    const int first_baseline = (height() - text_block) / 2 + metrics.ascent();
    return {text_left, first_baseline + (line_count_ - 1) * line_height_};
}

void TPictureInfoForm::show_locality_map()
{
    // A map that is still visible is left as it is, so repeated clicks open no second one.
    if (!locality_ || !species_ || !map_opener_ || (map_ && map_->isVisible()))
        return;
    QWidget* map = map_opener_(*this, *species_, *locality_, name_text_);
    if (!map)
        return;
    map_ = map;
    const QWidget* owner = window();
    // Without the same flag, the map could open behind a window that stays on top. Changing the
    // flag hides a widget in Qt, so show() comes afterwards.
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        map_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    map_->show();
}

void TPictureInfoForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TListFont& font = fonts_.list_font();
    TTextPaintOptions transparent;
    transparent.transparent = true;
    transparent.window_colour = GLB_background_of(*this);
    draw_marked_up_text(painter, last_line_position(), line_height_, wrapped_, font.font,
                        GLB_text_colour_of(*this), transparent);
    draw_window_frame(painter, rect(), *this);
}

void TPictureInfoForm::mousePressEvent(QMouseEvent* event)
{
    TFormWithUnderlinedItems::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    if (is_on_link(at.x(), at.y()))
        show_locality_map();
}

void TPictureInfoForm::keyPressEvent(QKeyEvent* event)
{
    // Escape, the map key and the zoom keys work as in the window the panel lies on.
    if (QWidget* owner = parentWidget())
    {
        QCoreApplication::sendEvent(owner, event);
        // Handled there or not, it must not reach the owner a second time.
        event->accept();
    }
    else
        TFormWithUnderlinedItems::keyPressEvent(event);
}

void TPictureInfoForm::closeEvent(QCloseEvent* event)
{
    // A map left visible would make show_locality_map return early when the panel is used for
    // another picture.
    if (map_)
        map_->close();
    TFormWithUnderlinedItems::closeEvent(event);
}

} // namespace velmora
