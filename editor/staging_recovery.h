// Keeping the staging files of editors that ended without closing: their
// committed questions become a test of their own instead of being emptied.
#pragma once

#include <QString>

namespace examforge {

// The name of a kept staging file, after the time of its last commit (its
// modification time, local time): "Восстановлено 2026-12-22 04-01-52.kvt".
QString RecoveredTestName(const QString& stagingPath);

// Sets aside an abandoned staging file whose lock this editor holds: one that
// holds lines is renamed to its recovered name in its own folder (a number
// added when taken), or, where that folder cannot be written, copied into the
// fallback folder; an empty one is removed. True when the staging name is free
// or empty afterwards; false when lines could be kept nowhere, and the file
// is then left as it is.
bool SetAsideAbandonedStagingFile(const QString& stagingPath, const QString& fallbackFolder);

// Keeps a staging file of the program's folder whose lock cannot be taken
// because that folder cannot be written: unless the editor named in its lock
// is still running, its lines are copied into the fallback folder, once.
void CopyAbandonedStagingFile(const QString& stagingPath, const QString& lockPath,
                              const QString& fallbackFolder);

// Sets aside the fallback staging files (ASD-*.txt) whose editors are gone and
// removes locks left without a file.
void SetAsideAbandonedFallbackFiles(const QString& fallbackFolder);

// Makes a finished write of a file or a rename in a folder survive a power cut.
bool SyncFile(int fd);
bool SyncFolder(const QString& folder);

}  // namespace examforge
