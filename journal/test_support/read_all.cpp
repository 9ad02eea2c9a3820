/*
 * Gathers what the journal's reader reports into one value, moves whole files as bytes, and lays
 * down a finished attempt, so that tests can set up and check journal files in a line or two.
 * WriteFinishedAttemptBeside builds its content with the journal's own line writers and saves it
 * through WriteBytes.
 */
#include "journal/test_support/read_all.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "journal/attempt_lines.h"
#include "journal/attempt_places.h"
#include "journal/candidate.h"

namespace journal::testing {

ReadBack ReadAll(const QStringList& folders) {
    ReadBack back;
    ReadAttempts(
        folders, [&](const Attempt& attempt) { back.attempts.push_back(attempt); },
        [&](const ReadFailure& failure) { back.skipped.push_back(failure); });
    return back;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool WriteFinishedAttemptBeside(const QString& testPath) {
    const QFileInfo test(testPath);
    const QString folder = test.dir().filePath(ResultFolderName(test.fileName()));
    const QDateTime start =
        QDateTime::fromString(QStringLiteral("2026-05-12T09:00:00+03:00"), Qt::ISODate);
    // Both writers end their line with LF, so joining them gives a file of two lines: the header
    // of part 1, then an end at 09:01 with 0 right and 0 wrong.
    const QByteArray bytes = HeaderLine({QStringLiteral("00000000000000a1"), 1, test.fileName(),
                                         CurrentCandidate(), start}) +
                             FinishedLine(0, 0, QStringLiteral("0%"), start.addSecs(60));
    return QDir().mkpath(folder) &&
           WriteBytes(QDir(folder).filePath(QStringLiteral("a1.jsonl")), bytes);
}

}  // namespace journal::testing
