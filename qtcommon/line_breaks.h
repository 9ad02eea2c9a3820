// Line breaks as the test files store them (CR LF) and as the windows' text
// boxes hold them.
#pragma once

#include <QString>

namespace qtcommon {

// A stored text as a text box takes it: each CR LF a line break.
QString ToBoxLineBreaks(QString stored);

// A text box's text as it is stored: its paragraph and line separators as
// CR LF.
QString ToStoredLineBreaks(QString shown);

}  // namespace qtcommon
