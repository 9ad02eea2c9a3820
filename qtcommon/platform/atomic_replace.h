// Writing a whole file so that it is either left as it was or complete.
#pragma once

#include <QString>
#include <string_view>

namespace examforge {

// Writes the bytes to a temporary file in the target's folder and renames it
// over the target, syncing both to the disk; false when any step fails, with
// the target untouched unless only the final sync of its folder failed. A
// reader that has the old file open (sharing delete, as OpenForSharedReading
// opens it) keeps reading the old content; on Windows too.
bool WriteFileAtomically(const QString& path, std::string_view bytes);

}  // namespace examforge
