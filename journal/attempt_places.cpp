/*
 * Derives the names and folders under which a test's attempts are kept. One folder name, made from
 * the test's file name, serves both beside the test and under the user's local data. An attempt's
 * file name takes an id made beforehand. No folder is created or checked here.
 */
#include "journal/attempt_places.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "journal/attempt_reader.h"

namespace journal {

namespace {

const QString TestSuffix = QStringLiteral(".kvt");
const QString ResultsSuffix = QStringLiteral(".results");
inline constexpr qsizetype MaxNamePart = 32;

bool IsSafe(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'-' || c == u'_';
}

}  // namespace

QString ResultFolderName(const QString& testFileName) {
    QString name = testFileName;
    // Case is ignored, so "a.KVT" gives "a.results".
    if (name.endsWith(TestSuffix, Qt::CaseInsensitive)) name.chop(TestSuffix.size());
    return name + ResultsSuffix;
}

QString SafeNamePart(const QString& text) {
    QString safe = text.left(MaxNamePart);
    for (QChar& c : safe) {
        // One unit replaces one, so the length cut above still holds; a surrogate pair becomes
        // "__".
        if (!IsSafe(c)) c = u'_';
    }
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

QString AttemptFileName(const QDateTime& start, const QString& host, const QString& login,
                        const QString& id) {
    const QString time = start.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    const int offset = start.offsetFromUtc();
    // The sign is dropped before dividing, or both fields would turn negative: -12600 seconds
    // gives 210 minutes, hence "-0330".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(QChar(offset < 0 ? u'-' : u'+'))
                             .arg(minutes / 60, 2, 10, QChar(u'0'))
                             .arg(minutes % 60, 2, 10, QChar(u'0'));
    return time + zone + u'_' + SafeNamePart(host) + u'_' + SafeNamePart(login) + u'_' + id +
           QStringLiteral(".jsonl");
}

QString NewAttemptId() {
    // Zero padding keeps the length fixed: 255 gives "00000000000000ff".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
}

QStringList ResultFolders(const QString& testPath) {
    const QFileInfo test(testPath);
    const QString name = ResultFolderName(test.fileName());
    QStringList folders{test.dir().filePath(name)};
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // An empty location would make QDir mean the current directory.
    if (!data.isEmpty()) folders.append(QDir(data).filePath(QStringLiteral("results/") + name));
    return folders;
}

}  // namespace journal
