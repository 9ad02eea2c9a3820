/*
 * Makes a text printable, folds its whitespace into single spaces and shortens it to fit.
 */
#include "report/text_start.h"

#include "report/printable_text.h"

namespace report {

QString TextStart(const QString& text, int characters) {
    QString line = PrintableText(text).simplified();
    // The ellipsis takes one of the places: with 32, a text of 33 keeps 31.
    if (line.size() > characters) line = line.left(characters - 1) + u'…';
    return line;
}

}  // namespace report
