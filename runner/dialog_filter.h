// The open dialog's filter: "description|pattern" pairs, as the session sets
// it, turned into Qt's name filter "description (pattern)".
#pragma once

#include <QString>

namespace examdesk {

QString ToQtNameFilter(const QString& filter);

}  // namespace examdesk
