/*
 * Checks that pipe-separated descriptions and patterns become Qt name filters.
 */
#include "runner/dialog_filter.h"

#include <gtest/gtest.h>

namespace examdesk {
namespace {

TEST(DialogFilterTest, TurnsDescriptionPatternPairsIntoQtNameFilters) {
    // The description already shows its pattern in brackets, so it is not added a second time.
    EXPECT_EQ(ToQtNameFilter(QStringLiteral("Файлы тестирований (*.kvt)|*.kvt")),
              QStringLiteral("Файлы тестирований (*.kvt)"));
    EXPECT_EQ(ToQtNameFilter(QStringLiteral("Тесты|*.kvt;*.txt|Все файлы|*")),
              QStringLiteral("Тесты (*.kvt *.txt);;Все файлы (*)"));
}

}  // namespace
}  // namespace examdesk
