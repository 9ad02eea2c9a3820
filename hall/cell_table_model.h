// One of the session's tables as a Qt model: each cell's text, what sorting
// by its column compares (OrderRole) and its bar (BarRole).
#pragma once

#include <QAbstractTableModel>

#include "hall/hall_view.h"

namespace hall {

class CellTableModel : public QAbstractTableModel {
  public:
    static constexpr int OrderRole = Qt::UserRole;
    static constexpr int BarRole = Qt::UserRole + 1;
    // Rows put on the model in one turn of the event loop: a view takes a
    // batch of 2,500 in under 20 ms, so that the window stays live while ten
    // thousand come, in four turns.
    static constexpr int RowsPerTurn = 2'500;

    using QAbstractTableModel::QAbstractTableModel;

    // A table of the same columns is changed in place, so that the views
    // keep their selection and scrolling as the attempts come. Rows beyond
    // those shown come in batches, one a turn of the event loop.
    void setTable(Table table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    void addBatch();

    Table table_;
    int shown_ = 0;        // the rows of table_ the model has
    bool adding_ = false;  // a batch is on its way
};

}  // namespace hall
