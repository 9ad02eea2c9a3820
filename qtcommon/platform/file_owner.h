// Who owns a file, by name.
#pragma once

#include <QString>

namespace examforge {

// The login of the file's owner; empty where it cannot be told.
QString FileOwner(const QString& path);

}  // namespace examforge
