// Draws a figure of the analysis (facility, discrimination) as a bar across
// its cell, under its number: the longer, the larger; red below zero.
#pragma once

#include <QStyledItemDelegate>

namespace hall {

class FigureBarDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace hall
