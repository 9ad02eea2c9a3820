/*
 * Draws one bar for each band, scaled to the largest count. setBars keeps a copy, puts the same
 * counts into the accessible description and asks for a repaint; paintEvent works out the whole
 * geometry anew from that copy and the present size.
 */
#include "hall/histogram_widget.h"

#include <QPainter>
#include <algorithm>

namespace hall {

HistogramWidget::HistogramWidget(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void HistogramWidget::setBars(const std::vector<HistogramBar>& bars) {
    bars_ = bars;
    QStringList counts;
    for (const HistogramBar& bar : bars_) {
        counts << QStringLiteral("%1: %2").arg(bar.label, QString::number(bar.count));
    }
    setAccessibleDescription(counts.join(QStringLiteral("; ")));
    update();
}

QSize HistogramWidget::sizeHint() const {
    const int band = fontMetrics().horizontalAdvance(QStringLiteral("90–100%")) + 12;
    // Room for ten bands at least, so the size holds before any bars come; the 16 are the two side
    // margins of paintEvent.
    return {band * std::max<int>(10, int(bars_.size())) + 16, 12 * fontMetrics().height()};
}

QSize HistogramWidget::minimumSizeHint() const { return sizeHint(); }

void HistogramWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (bars_.empty()) return;
    const int line = fontMetrics().height();
    // Leaves a line of text above for the counts and one below for the labels.
    const QRect area = rect().adjusted(8, line + 8, -8, -(line + 8));
    const int band = area.width() / int(bars_.size());
    // Starting from 1 avoids a division by zero when every count is 0.
    int most = 1;
    for (const HistogramBar& bar : bars_) most = std::max(most, bar.count);
    for (std::size_t k = 0; k < bars_.size(); ++k) {
        const int left = area.left() + int(k) * band;
        // Multiplied before the integer division: 3 of 4 in 200 pixels gives 150, where 3 / 4
        // first would give 0.
        const int height = area.height() * bars_[k].count / most;
        const QRect column(left + 4, area.bottom() - height, band - 8, height);
        painter.fillRect(column, QColor(120, 170, 230));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(left, column.top() - line - 2, band, line), Qt::AlignCenter,
                         QString::number(bars_[k].count));
        painter.drawText(QRect(left, area.bottom() + 4, band, line), Qt::AlignCenter,
                         bars_[k].label);
    }
    painter.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
}

}  // namespace hall
