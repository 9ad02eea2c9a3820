// Who owns a file, by name or by an open descriptor.
#pragma once

#include <QString>

namespace examforge {

// The login of the file's owner; empty where it cannot be told.
QString FileOwner(const QString& path);

// The login of the owner of the file open as the C runtime descriptor fd:
// the file read, even if its name has been given to another meanwhile.
QString FileOwnerOf(int fd);

}  // namespace examforge
