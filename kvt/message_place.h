// Where a message of kvt is about, before the message itself.
#pragma once

#include <QString>
#include <cstddef>

namespace kvt {

// "FILE:LINE: " or, with a column, "FILE:LINE:COLUMN: ", as compilers write it.
inline QString PlaceOf(const QString& file, int line, std::size_t column = 0) {
    if (column == 0) return QStringLiteral("%1:%2: ").arg(file).arg(line);
    return QStringLiteral("%1:%2:%3: ").arg(file).arg(line).arg(column);
}

}  // namespace kvt
