// The start of a text on one line, for the report's narrow columns; apart
// from the other report texts, which need the rows that the analysis makes.
#pragma once

#include <QString>

namespace report {

// The first characters of a text on one line, printable (PrintableText).
QString TextStart(const QString& text, int characters);

}  // namespace report
