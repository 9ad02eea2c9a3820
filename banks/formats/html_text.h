// Text that a learning platform keeps as HTML, turned into the plain text of a
// test: tags removed, entities decoded, paragraphs and <br> as line breaks.
#pragma once

#include <QString>

namespace banks {

enum class HtmlLineBreaks {
    AsSpace,  // HTML proper: a line break in the source is white space
    AsBreak,  // the platform's "auto" format: a line break in the source is kept
};

// Line breaks in the result are "\n"; runs of white space within a line become
// one space, and every line is trimmed. A non-breaking space is an ordinary
// space here: a test's text boxes do not break lines by it.
QString HtmlToPlainText(const QString& html, HtmlLineBreaks sourceBreaks = HtmlLineBreaks::AsSpace);

}  // namespace banks
