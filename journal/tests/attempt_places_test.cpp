/*
 * These tests pin down how an attempt's storage place is named. A test's path gives two candidate
 * folders in a fixed order, first beside the test and then under the user's local data location,
 * and both end in the same folder name. The file name inside is built from the start time, host,
 * login and a fresh id, and it has to stay one plain ASCII path component whatever the host and
 * login contain.
 */
#include "journal/attempt_places.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include "journal/attempt_reader.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace journal {
namespace {

TEST(ResultFolderName, FollowsTheTestsName) {
    // The ending is matched without regard to case and replaced, while any other name keeps its
    // own ending and gains the new one. "kvt" has no dot, so it counts as a whole name, and ".kvt"
    // leaves nothing before ".results".
    const std::pair<const char*, const char*> cases[] = {
        {"Физика 9А.kvt", "Физика 9А.results"},
        {"test.KVT", "test.results"},
        {"notes.txt", "notes.txt.results"},
        {"kvt", "kvt.results"},
        {".kvt", ".results"},
    };
    for (const auto& [test, folder] : cases) {
        EXPECT_EQ(ResultFolderName(QString::fromUtf8(test)), QString::fromUtf8(folder)) << test;
    }
}

TEST(ResultFolders, BesideTheTestThenInTheUsersDataFolder) {
    const QStringList folders = ResultFolders(QStringLiteral("/srv/lab/Физика 9А.kvt"));
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0], QStringLiteral("/srv/lab/Физика 9А.results"));
    EXPECT_EQ(folders[1], QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                              QStringLiteral("/results/Физика 9А.results"));
}

TEST(AttemptFileName, HoldsTheStartHostLoginAndId) {
    const QDateTime start =
        QDateTime::fromString(QStringLiteral("2026-12-24T10:15:00+03:00"), Qt::ISODate);
    // Colons are not allowed in Windows file names, so 10:15:00 becomes 10-15-00 and the offset
    // +03:00 becomes +0300.
    EXPECT_EQ(AttemptFileName(start, QStringLiteral("lab-07"), QStringLiteral("ivanov"),
                              QStringLiteral("0123456789abcdef")),
              QStringLiteral("2026-12-24T10-15-00+0300_lab-07_ivanov_0123456789abcdef.jsonl"));
    // A negative offset with a half hour shows that the sign and the minutes survive: -09:30
    // becomes -0930.
    const QDateTime west =
        QDateTime::fromString(QStringLiteral("2026-01-02T03:04:05-09:30"), Qt::ISODate);
    EXPECT_TRUE(AttemptFileName(west, QStringLiteral("h"), QStringLiteral("l"), QStringLiteral("1"))
                    .startsWith(QStringLiteral("2026-01-02T03-04-05-0930_")));
}

TEST(AttemptFileName, OddLoginsAndHostsCannotChangeThePath) {
    const QDateTime start = QDateTime::currentDateTime();
    const QString names[] = {QStringLiteral("../../etc/passwd"),
                             QStringLiteral("a/b"),
                             QStringLiteral("иванов"),
                             QString(),
                             QStringLiteral("x\ny"),
                             QString(300, u'z'),
                             QStringLiteral("C:\\Windows")};
    for (const QString& odd : names) {
        const QString name = AttemptFileName(start, odd, odd, QStringLiteral("0123456789abcdef"));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[A-Za-z0-9._+-]+\\.jsonl$")).match(name).hasMatch())
            << name.toStdString();
        // The time stamp (24), id (16), three underscores and ".jsonl" take 49 characters, which
        // leaves 71 for host and login together. The 300-letter name, used for both, therefore has
        // to be cut.
        EXPECT_LE(name.size(), 120);
    }
}

TEST(NewAttemptId, SixteenHexDigitsThatDoNotRepeat) {
    QSet<QString> ids;
    for (int k = 0; k < 1000; ++k) {
        const QString id = NewAttemptId();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(id).hasMatch());
        ids.insert(id);
    }
    // A set drops duplicates, so the full count means that no two ids were equal.
    EXPECT_EQ(ids.size(), 1000);
}

}  // namespace
}  // namespace journal
