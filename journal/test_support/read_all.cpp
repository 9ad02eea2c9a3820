#include "journal/test_support/read_all.h"

#include <QFile>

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

}  // namespace journal::testing
