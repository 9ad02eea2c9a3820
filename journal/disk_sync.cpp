#include "journal/disk_sync.h"

#include "qtcommon/platform/disk_sync.h"

namespace journal {

bool SyncFileData(QFileDevice& file) {
    // The data and the size the file needs to read them back; the times can
    // wait.
    return file.flush() && examforge::SyncFileData(file.handle());
}

}  // namespace journal
