// The longest stretch of a text within which a line cannot be broken: a word,
// with the spaces after it, between two of the line-break opportunities that
// the toolkit's text layout uses.
#pragma once

#include <QStringView>

namespace qtcommon {

qsizetype LongestUnbreakableRun(QStringView text);

}  // namespace qtcommon
