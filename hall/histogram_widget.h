// The shares of the attempts as a histogram: a bar a band of shares, its
// count above it and the band below.
#pragma once

#include <QWidget>
#include <vector>

#include "hall/hall_view.h"

namespace hall {

class HistogramWidget : public QWidget {
  public:
    explicit HistogramWidget(QWidget* parent = nullptr);

    // Screen readers read the counts from the accessible description.
    void setBars(const std::vector<HistogramBar>& bars);
    const std::vector<HistogramBar>& bars() const { return bars_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<HistogramBar> bars_;
};

}  // namespace hall
