/*
 * Gathers written bytes in `held_` and passes them to the descriptor once a whole chunk is there.
 * Whoever writes must call flushHeld() at the end, since closing the device leaves the held bytes
 * unwritten. After one failure each write and flush is refused until openOn() is called again.
 */
#include "kvt/descriptor_output.h"

#include <cerrno>

#include "banks/device_lines.h"
#include "qtcommon/platform/descriptor_write.h"

namespace kvt {

QString WriteFailureText(int error) {
    switch (error) {
        case ENOSPC:
            return QStringLiteral("нет места на диске");
#ifdef EDQUOT
        case EDQUOT:
            return QStringLiteral("превышена дисковая квота");
#endif
        case EFBIG:
            return QStringLiteral("файл больше допустимого размера");
        case EIO:
            return QStringLiteral("ошибка ввода-вывода");
        default:
            return qt_error_string(error);
    }
}

bool DescriptorOutput::openOn(int fd) {
    if (fd < 0) return false;
    fd_ = fd;
    held_.clear();
    writeError_ = 0;
    return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool DescriptorOutput::flushHeld() {
    if (writeError_ != 0) return false;
    const int error = examforge::WriteToDescriptor(fd_, held_.constData(), held_.size());
    held_.clear();
    if (error == 0) return true;
    writeError_ = error;
    setErrorString(WriteFailureText(error));
    return false;
}

qint64 DescriptorOutput::writeData(const char* data, qint64 size) {
    if (writeError_ != 0) return -1;
    held_.append(data, size);
    // The size returned means taken, not yet written: a failure may show only in a later write or
    // flush.
    if (held_.size() >= banks::ReadChunkSize && !flushHeld()) return -1;
    return size;
}

}  // namespace kvt
