/*
 * Keeps the whole table from the start but reports only its first shown_ rows to the views, and a
 * zero timer raises that number batch by batch. setTable either resets the model or swaps the rows
 * under the views, and both ways end by starting addBatch if rows are still to come.
 */
#include "hall/cell_table_model.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace hall {

void CellTableModel::setTable(Table table) {
    const int newRows = static_cast<int>(table.rows.size());
    if (table.headers != table_.headers || newRows < shown_) {
        beginResetModel();
        table_ = std::move(table);
        shown_ = std::min(newRows, RowsPerTurn);
        endResetModel();
    } else {
        // Only the rows that changed are told, the first to the last of them.
        int first = 0;
        // Both scans stay within shown_, which here is no more than either table's rows. With four
        // rows shown and rows 1 and 2 changed, first stops at 1 and last at 2; with none changed,
        // first reaches shown_ and nothing is emitted.
        while (first < shown_ && table.rows[std::size_t(first)] == table_.rows[std::size_t(first)])
            ++first;
        int last = shown_ - 1;
        while (last > first && table.rows[std::size_t(last)] == table_.rows[std::size_t(last)])
            --last;
        // The new rows must be in place before the signal, as a view may call data() while
        // handling it.
        table_.rows = std::move(table.rows);
        if (first < shown_) emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
    // adding_ keeps a second timer from starting when setTable is called again before the batch
    // comes; the batch under way reads whichever table is then held.
    if (shown_ < newRows && !adding_) {
        adding_ = true;
        QTimer::singleShot(0, this, &CellTableModel::addBatch);
    }
}

void CellTableModel::addBatch() {
    adding_ = false;
    const int rows = static_cast<int>(table_.rows.size());
    if (shown_ >= rows) return;
    const int last = std::min(rows, shown_ + RowsPerTurn) - 1;
    // The last row is inclusive: of 6,000 rows with 2,500 shown, this turn adds 2500 to 4999 and
    // the next 5000 to 5999.
    beginInsertRows({}, shown_, last);
    shown_ = last + 1;
    endInsertRows();
    if (shown_ < rows) {
        adding_ = true;
        QTimer::singleShot(0, this, &CellTableModel::addBatch);
    }
}

int CellTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}
int CellTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.headers.size());
}

QVariant CellTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const std::vector<Cell>& row = table_.rows[std::size_t(index.row())];
    // A row may hold fewer cells than there are headers; the missing ones read as empty.
    if (std::size_t(index.column()) >= row.size()) return {};
    const Cell& cell = row[std::size_t(index.column())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return cell.text;
        case OrderRole:
            return cell.order.isNull() ? QVariant(cell.text) : cell.order;
        case BarRole:
            return cell.bar ? QVariant(*cell.bar) : QVariant();
        default:
            return {};
    }
}

QVariant CellTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return table_.headers.value(section);
    return section + 1;
}

}  // namespace hall
