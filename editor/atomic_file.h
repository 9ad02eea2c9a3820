// Writing a whole file so that it is either left as it was or complete, and
// getting writes onto the disk.
#pragma once

#include <QString>
#include <string_view>

namespace examforge {

// Writes the bytes to a temporary file in the target's folder and renames it
// over the target, syncing both to the disk; false when any step fails, with
// the target untouched unless only the final sync of its folder failed.
bool WriteFileAtomically(const QString& path, std::string_view bytes);

// Makes a finished write of a file or a rename in a folder survive a power cut.
bool SyncFile(int fd);
bool SyncFolder(const QString& folder);

}  // namespace examforge
