/*
 * Cuts a device into lines from a buffer filled chunk by chunk, and copies devices with or without
 * a size limit. A read line moves start_ forward; the used bytes are dropped only when more input
 * is needed. Once damage is found, later calls to readLine keep failing.
 */
#include "banks/device_lines.h"

#include <limits>

#include "testfile/line_io.h"

namespace banks {

namespace {

constexpr qint64 LargestFile = qint64(testfile::LargestFile);
constexpr qsizetype LongestLine = qsizetype(testfile::LongestLine);

Copied CopyAtMost(QIODevice& from, QIODevice& to, qint64 most) {
    qint64 copied = 0;
    while (true) {
        const QByteArray chunk = from.read(ReadChunkSize);
        if (chunk.isEmpty()) return Copied::Whole;
        copied += chunk.size();
        // Checked before writing, so the chunk that crosses the limit never reaches the target.
        if (copied > most) return Copied::TooLarge;
        if (to.write(chunk) != chunk.size()) return Copied::NotWritten;
    }
}

}  // namespace

bool CopyToEnd(QIODevice& from, QIODevice& to) {
    return CopyAtMost(from, to, std::numeric_limits<qint64>::max()) == Copied::Whole;
}

Copied CopyNoLargerThanAFile(QIODevice& from, QIODevice& to) {
    return CopyAtMost(from, to, LargestFile);
}

bool DeviceLines::refuse(Damage damage) {
    damage_ = damage;
    buffer_.clear();
    start_ = 0;
    // Counts the damaged line too, so that lineNumber() names it and not the last good one.
    ++lineNumber_;
    return false;
}

bool DeviceLines::readLine(QByteArray& line) {
    if (damage_ != Damage::None) return false;
    qsizetype end = buffer_.indexOf('\n', start_);
    while (end < 0 && !atEnd_) {
        // These bytes are known to hold no LF; after the remove, the same count is where the new
        // chunk begins, so no byte is searched twice.
        const qsizetype searched = buffer_.size() - start_;
        // One byte more than the longest line may be the CR of its break.
        if (searched > LongestLine + 1) return refuse(Damage::LineTooLong);
        buffer_.remove(0, start_);
        start_ = 0;
        const QByteArray chunk = device_.read(ReadChunkSize);
        if (chunk.isEmpty()) {
            atEnd_ = true;
            break;
        }
        read_ += chunk.size();
        if (read_ > LargestFile) return refuse(Damage::FileTooLarge);
        buffer_.append(chunk);
        end = buffer_.indexOf('\n', searched);
    }
    // A last line without LF is still given, while a closing LF adds no empty line.
    if (end < 0 && start_ == buffer_.size()) return false;
    const qsizetype stop = end < 0 ? buffer_.size() : end;
    qsizetype length = stop - start_;
    if (length > 0 && buffer_.at(start_ + length - 1) == '\r') --length;
    if (length > LongestLine) return refuse(Damage::LineTooLong);
    line = buffer_.mid(start_, length);
    start_ = end < 0 ? buffer_.size() : end + 1;
    ++lineNumber_;
    return true;
}

}  // namespace banks
