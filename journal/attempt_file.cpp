#include "journal/attempt_file.h"

#include <QFile>

#include "qtcommon/platform/disk_sync.h"

namespace journal {

bool CreateAttemptFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

bool AppendAttemptLine(const QString& path, const QByteArray& line) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly |
                   QIODevice::Unbuffered)) {
        return false;
    }
    // The data and the size the file needs to read them back; the times can
    // wait.
    return file.write(line) == line.size() && file.flush() &&
           examforge::SyncFileData(file.handle());
}

}  // namespace journal
