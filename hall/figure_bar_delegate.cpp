#include "hall/figure_bar_delegate.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "hall/cell_table_model.h"

namespace hall {

void FigureBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QVariant bar = index.data(CellTableModel::BarRole);
    if (bar.isValid()) {
        const double length = std::clamp(std::abs(bar.toDouble()), 0.0, 1.0);
        QRect filled = option.rect.adjusted(2, 3, -2, -3);
        filled.setWidth(static_cast<int>(std::lround(filled.width() * length)));
        // Light enough that the number over it stays legible.
        const QColor colour = bar.toDouble() < 0 ? QColor(230, 120, 110) : QColor(120, 170, 230);
        painter->fillRect(filled, colour);
    }
    QStyleOptionViewItem over = option;
    // The bar shows through an unselected cell.
    if (!(option.state & QStyle::State_Selected)) over.backgroundBrush = Qt::NoBrush;
    QStyledItemDelegate::paint(painter, over, index);
}

}  // namespace hall
