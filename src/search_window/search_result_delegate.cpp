/*
 * Paints a result row in two passes: the style draws everything but the text, then a QTextDocument
 * draws the model's HTML in the text area.
 */
#include "search_window/search_result_delegate.h"

#include "search_window/search_results_model.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace velmora
{

void TSearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // initStyleOption has filled in the plain text, which would otherwise show beneath the marked
    // one.
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    QTextDocument document;
    document.setDefaultFont(item.font);
    QTextOption no_wrap;
    no_wrap.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(no_wrap);
    document.setDocumentMargin(1);
    document.setHtml(index.data(SEARCH_marked_role).toString());
    QAbstractTextDocumentLayout::PaintContext context;
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    // The document knows nothing of the row's selection, so its text colour is chosen here.
    context.palette.setColor(
        QPalette::Text, item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text_area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    // The clip cuts lines too long for the row; restoring keeps clip and shift from the next row.
    painter->save();
    painter->setClipRect(text_area);
    painter->translate(text_area.left(),
                       text_area.top() + (text_area.height() - document.size().height()) / 2);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

} // namespace velmora
