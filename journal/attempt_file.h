// One file of an attempt on disk: made once, then added to a line at a time,
// each line on the disk before the call returns.
#pragma once

#include <QByteArray>
#include <QString>

namespace journal {

// Makes the file, never over another, readable by all and writable by its
// owner alone (0644, whatever the umask); false when it cannot.
bool CreateAttemptFile(const QString& path);

// Adds the line to the existing file and syncs it to the disk; false when
// any step failed. The file is opened for each line, so that one that has
// vanished, or a folder that became read-only, shows at the next line.
bool AppendAttemptLine(const QString& path, const QByteArray& line);

}  // namespace journal
