// One file of an attempt on disk: made once in its results folder, then
// added to a line at a time, each line on the disk before the call returns.
// Candidates may add entries to a results folder (a drop box), so the folder
// is held open and nothing in it is reached through a link.
#pragma once

#include <QByteArray>
#include <QString>

#include "qtcommon/platform/folder_handle.h"

namespace journal {

// The results folder at path, made if missing (only its owner may enter it
// when personal, as one in the candidate's data folder, else as the umask
// gives), opened without following a link: a link there, or anything but a
// folder, gives a handle that is not valid.
examforge::FolderHandle OpenResultFolder(const QString& path, bool personal);

// Makes the file in the folder, never over another entry, readable by all
// and writable by its owner alone (0644, whatever the umask), or by its
// owner alone when personal (0600), and puts its entry on the disk; false
// when it cannot.
bool CreateAttemptFile(const examforge::FolderHandle& folder, const QByteArray& name,
                       bool personal);

// Adds the line to the existing regular file (never through a link) and
// syncs it to the disk; false when any step failed. The file is opened for
// each line, so that one that has vanished, or a folder that became
// read-only, shows at the next line.
bool AppendAttemptLine(const examforge::FolderHandle& folder, const QByteArray& name,
                       const QByteArray& line);

}  // namespace journal
