#include "hall/cell_table_model.h"

namespace hall {

void CellTableModel::setTable(const Table& table) {
    const int oldRows = rowCount();
    const int newRows = static_cast<int>(table.rows.size());
    if (table.headers != table_.headers || newRows < oldRows) {
        beginResetModel();
        table_ = table;
        endResetModel();
        return;
    }
    if (newRows > oldRows) beginInsertRows({}, oldRows, newRows - 1);
    table_.rows = table.rows;
    if (newRows > oldRows) endInsertRows();
    if (oldRows > 0) emit dataChanged(index(0, 0), index(oldRows - 1, columnCount() - 1));
}

int CellTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int CellTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.headers.size());
}

QVariant CellTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const std::vector<Cell>& row = table_.rows[std::size_t(index.row())];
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
