// Getting finished writes onto the disk, so that they survive a power cut.
#pragma once

#include <QString>

namespace examforge {

// Syncs an open file's content, given the descriptor QFileDevice::handle() gives.
bool SyncFile(int fd);

// Syncs an open file's data and the size needed to read it back; its times
// may follow later. Cheaper than SyncFile for a file appended line by line.
bool SyncFileData(int fd);

// Syncs a folder's entries, so that a file created or renamed in it stays.
bool SyncFolder(const QString& folder);

}  // namespace examforge
