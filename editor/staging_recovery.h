// Keeping the staging files of editors that ended without closing: their
// committed questions become a test of their own instead of being emptied.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace examforge {

// The lock beside a staging file, "ASD.txt.lock". An editor takes it before
// it creates its file and removes the file before it lets the lock go.
QString StagingLockPath(const QString& stagingPath);

// Takes the lock of a staging file; nothing while a running editor holds it
// or where it cannot be made. A lock counts as stale only when the editor
// that took it is gone, never merely because it is old: an editor may run
// for hours.
std::unique_ptr<QLockFile> TakeStagingLock(const QString& stagingPath);

// Sets aside an abandoned staging file whose lock this editor holds: one that
// holds lines is renamed to its recovered name in its own folder, named after
// the time of its last commit ("Восстановлено 2026-12-22 04-01-52.kvt", a
// number added when taken), or, where that folder cannot be written, copied
// into the fallback folder; an empty one is left for the caller to reuse or
// remove. True when the staging name is free or empty afterwards; false when
// lines could be kept nowhere, and the file is then left as it is.
bool SetAsideAbandonedStagingFile(const QString& stagingPath, const QString& fallbackFolder);

// Keeps a staging file of the program's folder whose lock cannot be taken
// because that folder cannot be written: unless the editor named in its lock
// is still running, its lines are copied into the fallback folder, once.
void CopyAbandonedStagingFile(const QString& stagingPath, const QString& fallbackFolder);

// Sets aside the fallback staging files (ASD-*.txt) whose editors are gone and
// removes locks left without a file.
void SetAsideAbandonedFallbackFiles(const QString& fallbackFolder);

}  // namespace examforge
