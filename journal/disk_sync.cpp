#include "journal/disk_sync.h"

#include <unistd.h>

namespace journal {

bool SyncFileData(QFileDevice& file) {
    if (!file.flush()) return false;
    // The data and the size the file needs to read them back; the times can
    // wait.
    return ::fdatasync(file.handle()) == 0;
}

}  // namespace journal
