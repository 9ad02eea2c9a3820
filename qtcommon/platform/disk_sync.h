// Getting finished writes onto the disk, so that they survive a power cut.
#pragma once

#include <QString>

namespace examforge {

// Syncs an open file's content, given the descriptor QFileDevice::handle() gives.
bool SyncFile(int fd);

// Syncs a folder's entries, so that a file created or renamed in it stays.
bool SyncFolder(const QString& folder);

}  // namespace examforge
