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
    model.setTable(Numbers(2'500));
    const int first = model.rowCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 2'500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 2'500; }, 30'000));
    EXPECT_GE(inserted.count(), 2);
    EXPECT_EQ(model.data(model.index(2'499, 1), Qt::DisplayRole).toString(),
              QString::number(2'499 * 2'499));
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
