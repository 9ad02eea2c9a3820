// Making what was written to a file reach the disk before the program goes on.
#pragma once

#include <QFileDevice>

namespace journal {

// Flushes the file's buffer and waits until its data are on the disk; false
// when either failed.
bool SyncFileData(QFileDevice& file);

}  // namespace journal
