#include "editor/staging_recovery.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryFile>
#include <optional>

#include "qtcommon/platform/disk_sync.h"
#include "qtcommon/platform/no_replace_rename.h"
#include "qtcommon/platform/process_alive.h"

namespace examforge {

namespace {

const char* const LockSuffix = ".lock";
const char* const FallbackPattern = "ASD-*.txt";
// No folder holds this many recovered tests of one second.
constexpr int MaxNameNumber = 1000;

// The recovered name, with " (n)" before the extension from n = 2 on.
QString NumberedName(const QString& baseName, int n) {
    const QString number = n > 1 ? QStringLiteral(" (%1)").arg(n) : QString();
    return baseName + number + QStringLiteral(".kvt");
}

QString RecoveredBaseName(const QString& stagingPath) {
    const QDateTime lastCommit = QFileInfo(stagingPath).lastModified();
    return QStringLiteral("Восстановлено ") +
           lastCommit.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

std::optional<QByteArray> ReadWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// Writes the bytes as a new file under the recovered name in the folder,
// unless a file of one of those names already holds exactly them.
bool KeepCopyIn(const QString& folder, const QString& baseName, const QByteArray& bytes) {
    if (!QDir().mkpath(folder)) return false;
    const QDir dir(folder);
    for (int n = 1; n <= MaxNameNumber; ++n) {
        const QString name = dir.filePath(NumberedName(baseName, n));
        if (QFileInfo::exists(name)) {
            if (ReadWhole(name) == bytes) return true;
            continue;
        }
        QTemporaryFile copy(dir.filePath(QStringLiteral(".recovering-XXXXXX")));
        if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush() ||
            !SyncFile(copy.handle())) {
            return false;
        }
        const RenameOutcome renamed = RenameNoReplace(copy.fileName(), name);
        if (renamed == RenameOutcome::Renamed) {
            copy.setAutoRemove(false);
            return SyncFolder(folder);
        }
        if (renamed == RenameOutcome::Failed) return false;
    }
    return false;
}

bool EditorStillRunning(const QString& lockPath) {
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) return false;
    // An editor on another machine cannot be asked: it counts as running.
    if (host != QSysInfo::machineHostName()) return true;
    return ProcessAlive(pid);
}

}  // namespace

QString StagingLockPath(const QString& stagingPath) { return stagingPath + LockSuffix; }

std::unique_ptr<QLockFile> TakeStagingLock(const QString& stagingPath) {
    auto lock = std::make_unique<QLockFile>(StagingLockPath(stagingPath));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

bool SetAsideAbandonedStagingFile(const QString& stagingPath, const QString& fallbackFolder) {
    const QFileInfo info(stagingPath);
    if (!info.exists()) return true;
    if (!info.isFile()) return false;
    if (info.size() == 0) return true;
    const QString folder = info.absolutePath();
    const QString baseName = RecoveredBaseName(stagingPath);
    for (int n = 1; n <= MaxNameNumber; ++n) {
        const RenameOutcome renamed =
            RenameNoReplace(stagingPath, QDir(folder).filePath(NumberedName(baseName, n)));
        if (renamed == RenameOutcome::Renamed) {
            SyncFolder(folder);
            return true;
        }
        if (renamed == RenameOutcome::Failed) break;
    }
    // The file's own folder cannot take it: a copy in the fallback folder
    // keeps its lines, and only then may the staging file be emptied.
    const std::optional<QByteArray> bytes = ReadWhole(stagingPath);
    return bytes && !fallbackFolder.isEmpty() && KeepCopyIn(fallbackFolder, baseName, *bytes);
}

void CopyAbandonedStagingFile(const QString& stagingPath, const QString& fallbackFolder) {
    const QFileInfo info(stagingPath);
    if (fallbackFolder.isEmpty() || !info.isFile() || info.size() == 0) return;
    if (EditorStillRunning(StagingLockPath(stagingPath))) return;
    const std::optional<QByteArray> bytes = ReadWhole(stagingPath);
    if (bytes) KeepCopyIn(fallbackFolder, RecoveredBaseName(stagingPath), *bytes);
}

void SetAsideAbandonedFallbackFiles(const QString& fallbackFolder) {
    if (fallbackFolder.isEmpty()) return;
    const QDir dir(fallbackFolder);
    const QStringList files = dir.entryList({QString::fromLatin1(FallbackPattern)},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        // An editor takes the lock before it creates its file and removes the
        // file before it lets the lock go: a lock taken here is an editor gone.
        // It is held until the file is set aside, so that an editor starting
        // beside this one leaves the file alone meanwhile.
        const std::unique_ptr<QLockFile> lock = TakeStagingLock(path);
        if (!lock) continue;
        if (SetAsideAbandonedStagingFile(path, fallbackFolder)) QFile::remove(path);
    }
    // Locks of editors that were ended between removing their file and
    // letting the lock go.
    const QStringList locks = dir.entryList({QString::fromLatin1(FallbackPattern) + LockSuffix},
                                            QDir::Files | QDir::Hidden);
    for (const QString& name : locks) {
        const QString staging = dir.filePath(name).chopped(qstrlen(LockSuffix));
        if (QFileInfo::exists(staging)) continue;
        TakeStagingLock(staging);  // a lock of a running editor stays; a taken one goes
    }
}

}  // namespace examforge
