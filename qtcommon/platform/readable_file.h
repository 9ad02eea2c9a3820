// Opening a file the programs did not make (a test, a bank) for reading:
// only a regular file, never one that could block the opening or never end,
// and so that it can still be replaced meanwhile.
#pragma once

#include <QFile>
#include <QString>
#include <istream>
#include <memory>

namespace examforge {

// A C runtime descriptor open for reading in binary on the file at path, or -1
// with why in `reason`. Only a regular file (or a link to one) of at most
// testfile::LargestFile bytes is opened: a FIFO, a device, a socket or a
// folder is refused without waiting for a writer. A file replaced by a rename
// while it is open (a test published over it) stays readable as it was: on
// Windows the file is opened sharing delete, without which the rename would
// fail.
int OpenForSharedReading(const QString& path, QString* reason);

// The same as a stream; nothing when it cannot be opened.
std::unique_ptr<std::istream> OpenForSharedReading(const QString& path);

// The same into `file`, which then owns the descriptor; false with why in
// `reason` when it cannot be opened.
bool OpenForSharedReading(const QString& path, QFile& file, QString& reason);

}  // namespace examforge
