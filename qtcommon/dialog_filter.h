// The file dialog's filter: "description|pattern" pairs, as the sessions set
// it, turned into Qt's name filters "description (pattern)".
#pragma once

#include <QString>
#include <QStringList>

namespace qtcommon {

QStringList ToQtNameFilters(const QString& filter);

}  // namespace qtcommon
