// Where the attempts of a test are kept and what their files are called.
#pragma once

#include <QDateTime>
#include <QString>

namespace journal {

// The name of a test's results folder: "Физика 9А.kvt" gives
// "Физика 9А.results"; a name without ".kvt" gets ".results" added.
QString ResultFolderName(const QString& testFileName);

// A text made safe for a file name: letters a to z, digits, ".", "-" and "_"
// stay, anything else becomes "_"; never empty, at most 32 characters.
QString SafeNamePart(const QString& text);

// "2026-12-24T10-15-00+0300_lab-07_ivanov_<id>.jsonl": the start, the host and
// the login, made safe, and the attempt's random id.
QString AttemptFileName(const QDateTime& start, const QString& host, const QString& login,
                        const QString& id);

// A new attempt id: 64 random bits from the system's source, in 16 hex digits.
QString NewAttemptId();

}  // namespace journal
