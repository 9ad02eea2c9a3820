#include "banks/test_support/string_input.h"

namespace banks {

// Gives the next line without its ending and moves position_ behind it; after the last one,
// nothing.
std::optional<QString> StringInput::readLine() {
    if (position_ >= text_.size()) return std::nullopt;
    qsizetype end = text_.indexOf(u'\n', position_);
    qsizetype next = end + 1;
    // Without a further LF the line runs to the end of the text.
    if (end < 0) end = next = text_.size();
    qsizetype stop = end;
    if (stop > position_ && text_[stop - 1] == u'\r') --stop;
    QString line = text_.mid(position_, stop - position_);
    if (line_ == 0 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    position_ = next;
    ++line_;
    return line;
}

}  // namespace banks
