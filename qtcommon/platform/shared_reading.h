// Opening a file for reading so that it can still be replaced meanwhile.
#pragma once

#include <QString>
#include <istream>
#include <memory>

namespace examforge {

// The file at path open for reading in binary; nothing when it cannot be
// opened. A file replaced by a rename while it is open (a test published
// over it) stays readable as it was: on Windows the file is opened sharing
// delete, without which the rename would fail.
std::unique_ptr<std::istream> OpenForSharedReading(const QString& path);

}  // namespace examforge
