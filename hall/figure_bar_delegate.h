// Draws a figure of the analysis (facility, discrimination) as a bar beside
// its number: the longer, the larger; red below zero.
#pragma once

#include <QStyledItemDelegate>

namespace hall {

class FigureBarDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace hall
