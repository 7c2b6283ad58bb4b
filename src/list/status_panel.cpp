/*
 * Keeps the whole text apart from the shortened one that the label shows, so that each new text or
 * width cuts afresh from the full string.
 */
#include "list/status_panel.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace velmora
{

TStatusPanel::TStatusPanel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TStatusPanel::set_whole_text(const QString& text)
{
    whole_text_ = text;
    shorten_to_room();
    updateGeometry();
}

QSize TStatusPanel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    const QFontMetrics metrics = fontMetrics();
    // Swaps the shown text's width for the whole one's: a hint of 50 with 40 shown and 90 whole
    // gives 100.
    hint.rwidth() += metrics.horizontalAdvance(whole_text_) - metrics.horizontalAdvance(text());
    return hint;
}

void TStatusPanel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    shorten_to_room();
}

void TStatusPanel::shorten_to_room()
{
    const int room = contentsRect().width() - 2 * margin();
    setText(fontMetrics().elidedText(whole_text_, Qt::ElideRight, std::max(0, room)));
}

} // namespace velmora
