// Line breaks in the texts of a BankQuestion: CR LF, as a test file holds the
// line breaks of its multi-line boxes. Readers give every line break so;
// writers take CR LF, LF or a lone CR alike.
#pragma once

#include <QString>

namespace banks {

inline const QString kTextLineBreak = QStringLiteral("\r\n");

// Every CR LF, LF or lone CR of `text` as kTextLineBreak.
inline QString WithTextLineBreaks(QString text) {
    if (!text.contains(u'\n') && !text.contains(u'\r')) return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(u'\n', kTextLineBreak);
}

// Every line break of `text` as one LF, for formats that write it so.
inline QString WithLfLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(u'\r', u'\n');
}

}  // namespace banks
