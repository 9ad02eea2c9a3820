#include "hall/figure_bar_delegate.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "hall/cell_table_model.h"

namespace hall {

namespace {

// The room of the number before the bar: the widest figure shown.
int NumberWidth(const QStyleOptionViewItem& option) {
    return option.fontMetrics.horizontalAdvance(QStringLiteral("−0,00")) + 8;
}

}  // namespace

void FigureBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant bar = index.data(CellTableModel::BarRole);
    if (!bar.isValid()) return;
    const double length = std::clamp(std::abs(bar.toDouble()), 0.0, 1.0);
    QRect filled = option.rect.adjusted(NumberWidth(option), 4, -4, -4);
    filled.setWidth(static_cast<int>(std::lround(filled.width() * length)));
    const QColor colour = (option.state & QStyle::State_Selected)
                              ? option.palette.color(QPalette::HighlightedText)
                          : bar.toDouble() < 0 ? QColor(205, 70, 60)
                                               : QColor(70, 130, 200);
    painter->fillRect(filled, colour);
}

QSize FigureBarDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Room for a bar as long as the number beside it, at the least.
    size.setWidth(std::max(size.width(), 3 * NumberWidth(option)));
    return size;
}

}  // namespace hall
