// A text from an attempt file or a file name made safe to print: a forged
// file may hold terminal commands (to retitle or clear the teacher's
// terminal) or line breaks (to print a line of its own).
#pragma once

#include <QString>

namespace report {

// The text without control characters (C0, DEL, C1) and without whole
// escape sequences (CSI, OSC and the other strings up to their BEL or ST);
// a tab or a line break becomes a space, so that words stay apart.
QString PrintableText(const QString& text);

}  // namespace report
