// Qt lays out a word too long for a line by trying the whole rest of the word
// on each of its lines, so a paragraph of one endless word takes time growing
// with the square of its length: a million characters freeze a window for
// minutes. A box given this wrapping breaks its lines anywhere while it holds
// a word with more characters than the box is wide in pixels (a word that can
// never fit on one line and is broken anywhere in either mode), and between
// words otherwise, so ordinary texts wrap as before.
#pragma once

class QPlainTextEdit;
class QString;

namespace qtcommon {

// Keeps the box's wrapping fitted to its text as the text is typed or pasted.
void WrapEndlessWordsAnywhere(QPlainTextEdit* box);

// Replaces the box's text, choosing its wrapping before the text is laid out.
void SetWrappedText(QPlainTextEdit* box, const QString& text);

}  // namespace qtcommon
