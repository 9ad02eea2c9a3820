/*
 * Splits UTF-16 text from a device into lines. Chunks are decoded into a buffer that readLine
 * searches for LF, dropping the lines already returned before it loads more. Damage is final: once
 * it is recorded, each later call returns false.
 */
#include "banks/utf16_lines.h"

#include <QStringView>

#include "testfile/line_io.h"

namespace banks {

bool Utf16Lines::readChunk() {
    // A byte left over from the last chunk goes first, so units stay aligned: 5 bytes give 2 units
    // and keep 1 byte.
    const QByteArray chunk = halfUnit_ + device_.read(ReadChunkSize);
    if (chunk.size() == halfUnit_.size()) return false;
    read_ += chunk.size() - halfUnit_.size();
    const qsizetype units = chunk.size() / 2;
    text_.reserve(text_.size() + units);
    for (qsizetype n = 0; n < units; ++n) {
        const auto first = static_cast<unsigned char>(chunk[2 * n]);
        const auto second = static_cast<unsigned char>(chunk[2 * n + 1]);
        text_ += QChar(bigEndian_ ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    }
    halfUnit_ = chunk.right(chunk.size() % 2);
    return true;
}

bool Utf16Lines::refuse(Damage damage) {
    damage_ = damage;
    text_.clear();
    start_ = 0;
    // Counts the damaged line too, so lineNumber() points at it.
    ++lineNumber_;
    return false;
}

bool Utf16Lines::readLine(QString& line, bool& valid) {
    // Two bytes a unit, and one unit more than the longest line for its CR.
    constexpr qsizetype LongestLine = qsizetype(testfile::LongestLine / 2);
    if (damage_ != Damage::None) return false;
    qsizetype end = text_.indexOf(u'\n', start_);
    while (end < 0 && !atEnd_) {
        const qsizetype searched = text_.size() - start_;
        if (searched > LongestLine + 1) return refuse(Damage::LineTooLong);
        text_.remove(0, start_);
        start_ = 0;
        if (!readChunk()) {
            atEnd_ = true;
            break;
        }
        if (read_ > qint64(testfile::LargestFile)) return refuse(Damage::FileTooLarge);
        // The units before this point were already searched and hold no LF.
        end = text_.indexOf(u'\n', searched);
    }
    const bool cutInUnit = end < 0 && !halfUnit_.isEmpty();
    if (end < 0 && start_ == text_.size() && !cutInUnit) return false;
    const qsizetype stop = end < 0 ? text_.size() : end;
    qsizetype length = stop - start_;
    if (length > 0 && text_.at(start_ + length - 1) == u'\r') --length;
    if (length > LongestLine) return refuse(Damage::LineTooLong);
    line = text_.mid(start_, length);
    valid = !cutInUnit && QStringView(line).isValidUtf16();
    // Without this the leftover byte would yield another invalid line on every further call, and
    // reading would never end.
    if (cutInUnit) halfUnit_.clear();
    start_ = end < 0 ? text_.size() : end + 1;
    ++lineNumber_;
    return true;
}

}  // namespace banks
