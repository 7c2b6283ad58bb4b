#pragma once
// Draws a result row with its matched words in bold; the view's own drawing gives the row its
// background, selection and focus.

#include <QStyledItemDelegate>

namespace velmora
{

class TSearchResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace velmora
