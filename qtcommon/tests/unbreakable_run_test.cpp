/*
 * Checks the length of the longest stretch of text that offers no place to break a line, over a
 * table of texts and expected lengths.
 */
#include "qtcommon/unbreakable_run.h"

#include <gtest/gtest.h>

#include <QString>

namespace qtcommon {
namespace {

TEST(UnbreakableRunTest, IsTheLongestWordWithTheSpacesAfterIt) {
    struct Case {
        QString text;
        qsizetype longest;
    };
    // Spaces count with the word before them: 300 letters and one space make 301. The line break
    // counts too, 7 + 1 = 8.
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("слово"), 5},
        {QStringLiteral("два   слова"), 6},                // "два   "
        {QStringLiteral("длинное\nслово"), 8},             // a line break ends a run
        {QStringLiteral("не\u00a0разрывный пробел"), 13},  // "не разрывный "
        {QString(1'000'000, u'ж'), 1'000'000},
        {QStringLiteral("а ") + QString(300, u'ж') + QStringLiteral(" б"), 301},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LongestUnbreakableRun(c.text), c.longest) << c.text.left(40).toStdString();
    }
}

}  // namespace
}  // namespace qtcommon
