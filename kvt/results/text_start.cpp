/*
 * Makes one line of a text; past a limit of 10 it keeps 9 characters and "…".
 */
#include "kvt/results/text_start.h"

#include "kvt/results/printable_text.h"

namespace kvt::results {

QString TextStart(const QString& text, int characters) {
    QString line = PrintableText(text).simplified();
    if (line.size() > characters) line = line.left(characters - 1) + u'…';
    return line;
}

}  // namespace kvt::results
