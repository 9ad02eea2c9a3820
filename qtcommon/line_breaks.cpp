/*
 * Swaps line breaks in a by-value copy of the text.
 */
#include "qtcommon/line_breaks.h"

namespace qtcommon {

QString ToBoxLineBreaks(QString stored) {
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return stored;
}

// An LF already in the text stays a bare LF.
QString ToStoredLineBreaks(QString shown) {
    shown.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    shown.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return shown;
}

}  // namespace qtcommon
