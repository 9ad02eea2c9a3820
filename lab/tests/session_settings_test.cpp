/*
 * Checks the settings' defaults, their round trip through JSON and the mark for a share of right
 * answers, each test on settings of its own.
 */
#include "lab/session_settings.h"

#include <gtest/gtest.h>

#include "qtcommon/test_support/qstring_printer.h"

namespace lab {
namespace {

TEST(SessionSettings, AskTheNameAndNothingElseUnlessSet) {
    const SessionSettings settings;
    EXPECT_TRUE(settings.askName);
    EXPECT_EQ(settings.timeLimitMinutes, 0);
    EXPECT_FALSE(settings.shuffleQuestions);
    EXPECT_FALSE(settings.shuffleAnswers);
    EXPECT_EQ(settings.drawCount, 0);
    EXPECT_TRUE(settings.showResult);
    EXPECT_FALSE(settings.marks);
}

TEST(SessionSettings, ReadBackAsWritten) {
    SessionSettings settings;
    settings.askName = false;
    settings.timeLimitMinutes = 45;
    settings.shuffleQuestions = true;
    settings.shuffleAnswers = true;
    settings.drawCount = 20;
    settings.showResult = false;
    settings.marks = MarkThresholds{85, 70, 40};
    EXPECT_EQ(SettingsFromJson(SettingsToJson(settings)), settings);
    EXPECT_EQ(SettingsFromJson(SettingsToJson({})), SessionSettings());
    // Insert replaces the value under an existing key, so the object differs from a good one in
    // the negative limit alone, and the whole object must be refused for it.
    QJsonObject broken = SettingsToJson(settings);
    broken.insert(QStringLiteral("timeLimitMinutes"), -1);
    EXPECT_FALSE(SettingsFromJson(broken));
}

TEST(SessionSettings, MarksByTheirThresholds) {
    SessionSettings settings;
    EXPECT_EQ(MarkFor(settings, 10, 10), QString());  // no marks unless set
    settings.marks = MarkThresholds{90, 75, 50};
    // The thresholds are percentages and inclusive: 9 of 10 is exactly 90 and earns "5", 89 of 100
    // falls to "4", 3 of 4 is exactly 75 and still "4", 49 of 100 misses 50 and gets "2".
    const struct {
        qint64 right, total;
        const char* mark;
    } cases[] = {{9, 10, "5"}, {10, 10, "5"},  {89, 100, "4"}, {3, 4, "4"},
                 {1, 2, "3"},  {49, 100, "2"}, {0, 5, "2"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MarkFor(settings, c.right, c.total), QString::fromLatin1(c.mark))
            << c.right << "/" << c.total;
    }
}

}  // namespace
}  // namespace lab
