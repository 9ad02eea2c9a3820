#include "qtcommon/dialog_filter.h"

namespace qtcommon {

QStringList ToQtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        // Qt reads the patterns from the parentheses and separates them by
        // spaces; "*.a;*.b" lists them with ";".
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString inParentheses = QLatin1Char('(') + patterns + QLatin1Char(')');
        filters << (description.contains(inParentheses)
                        ? description
                        : description + QLatin1Char(' ') + inParentheses);
    }
    return filters;
}

}  // namespace qtcommon
