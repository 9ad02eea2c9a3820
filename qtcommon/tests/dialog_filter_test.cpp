/*
 * Checks how a string of descriptions and patterns separated by "|" becomes Qt's list of name
 * filters, one for each pair.
 */
#include "qtcommon/dialog_filter.h"

#include <gtest/gtest.h>

namespace qtcommon {
namespace {

TEST(DialogFilterTest, TurnsDescriptionPatternPairsIntoQtNameFilters) {
    // A description that already shows its pattern does not get it a second time.
    EXPECT_EQ(ToQtNameFilters(QStringLiteral("Файлы тестирований (*.kvt)|*.kvt")),
              QStringList{QStringLiteral("Файлы тестирований (*.kvt)")});
    EXPECT_EQ(
        ToQtNameFilters(QStringLiteral("Тесты|*.kvt;*.txt|Все файлы|*")),
        (QStringList{QStringLiteral("Тесты (*.kvt *.txt)"), QStringLiteral("Все файлы (*)")}));
}

TEST(DialogFilterTest, IgnoresADescriptionWithoutPattern) {
    EXPECT_TRUE(ToQtNameFilters(QString()).isEmpty());
    // The third part has no pattern after it, so one filter is left.
    EXPECT_EQ(ToQtNameFilters(QStringLiteral("Тесты|*.kvt|Лишнее")),
              QStringList{QStringLiteral("Тесты (*.kvt)")});
}

}  // namespace
}  // namespace qtcommon
