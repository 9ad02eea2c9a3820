/*
 * Copies a device chunk by chunk and cuts its bytes into lines through a buffer, refilled only
 * when it holds no further LF.
 */
#include "kvt/device_lines.h"

namespace kvt {

bool CopyToEnd(QIODevice& from, QIODevice& to) {
    while (true) {
        const QByteArray chunk = from.read(ReadChunkSize);
        if (chunk.isEmpty()) return true;
        if (to.write(chunk) != chunk.size()) return false;
    }
}

bool DeviceLines::readLine(QByteArray& line) {
    qsizetype end = buffer_.indexOf('\n', start_);
    while (end < 0 && !atEnd_) {
        // These bytes hold no LF, so the search goes on behind them after the refill and a long
        // line is not scanned again for each chunk.
        const qsizetype searched = buffer_.size() - start_;
        buffer_.remove(0, start_);
        start_ = 0;
        const QByteArray chunk = device_.read(ReadChunkSize);
        if (chunk.isEmpty()) {
            atEnd_ = true;
            break;
        }
        buffer_.append(chunk);
        end = buffer_.indexOf('\n', searched);
    }
    // After "a\n" the start equals the buffer's size, so no empty line follows.
    if (end < 0 && start_ == buffer_.size()) return false;
    const qsizetype stop = end < 0 ? buffer_.size() : end;
    qsizetype length = stop - start_;
    if (length > 0 && buffer_.at(start_ + length - 1) == '\r') --length;
    line = buffer_.mid(start_, length);
    start_ = end < 0 ? buffer_.size() : end + 1;
    ++lineNumber_;
    return true;
}

}  // namespace kvt
