// The model of the hall's tables: a large table comes on in batches, one a
// turn of the event loop, and a table changed in place tells only the rows
// that changed.
#include "hall/cell_table_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace hall::testing {
namespace {

Table Numbers(int rows) {
    Table table{{QStringLiteral("№"), QStringLiteral("Квадрат")}, {}};
    for (int row = 0; row < rows; ++row) {
        table.rows.push_back(
            {{QString::number(row), {}, {}}, {QString::number(row * row), {}, {}}});
    }
    return table;
}

TEST(CellTableModelTest, ALargeTableComesInBatches) {
    CellTableModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    const int rows = 2 * CellTableModel::RowsPerTurn + 1;
    model.setTable(Numbers(rows));
    EXPECT_EQ(model.rowCount(), CellTableModel::RowsPerTurn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == rows; }, 30'000));
    EXPECT_EQ(inserted.count(), 2);  // the first turn resets the model
    EXPECT_EQ(model.data(model.index(rows - 1, 1), Qt::DisplayRole).toString(),
              QString::number((rows - 1) * (rows - 1)));
}

TEST(CellTableModelTest, OnlyTheRowsThatChangedAreTold) {
    CellTableModel model;
    model.setTable(Numbers(10));
    ASSERT_EQ(model.rowCount(), 10);
    Table changed = Numbers(10);
    changed.rows[3][1].text = QStringLiteral("девять");
    changed.rows[6][0].order = 6;
    QSignalSpy told(&model, &QAbstractItemModel::dataChanged);
    model.setTable(changed);
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(told[0][1].toModelIndex().row(), 6);
    EXPECT_EQ(model.data(model.index(3, 1), Qt::DisplayRole).toString(), QStringLiteral("девять"));

    model.setTable(changed);
    EXPECT_EQ(told.count(), 1);
}

}  // namespace
}  // namespace hall::testing
