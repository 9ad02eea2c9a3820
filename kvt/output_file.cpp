#include "kvt/output_file.h"

#include <cerrno>
#include <cstdio>

#include "kvt/device_lines.h"
#include "kvt/input_file.h"
#include "qtcommon/platform/disk_sync.h"

namespace kvt {

OutputFile::OutputFile(const QString& path)
    : toStandardOutput_(path == StandardStream), saved_(path) {}

bool OutputFile::open() {
    // Every byte goes through the descriptor, which keeps the cause of a
    // write that fails.
    return toStandardOutput_ ? spooled_.open() && written_.openOn(spooled_.handle())
                             : saved_.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                                   written_.openOn(saved_.handle());
}

bool OutputFile::open(QTextStream& errors) {
    if (open()) return true;
    errors << (toStandardOutput_
                   ? QStringLiteral("kvt: не удалось создать временный файл для стандартного "
                                    "вывода: %1\n")
                         .arg(spooled_.errorString())
                   : QStringLiteral("kvt: не удалось создать файл %1: %2\n")
                         .arg(saved_.fileName(), saved_.errorString()));
    return false;
}

void OutputFile::cancel() {
    written_.close();
    if (toStandardOutput_) {
        spooled_.close();
        return;
    }
    if (!saved_.isOpen()) return;  // already cancelled, or committed
    saved_.cancelWriting();
    saved_.commit();
}

bool OutputFile::commit() {
    if (!written_.flushHeld()) {
        cancel();
        return false;
    }
    return toStandardOutput_ ? copyToStandardOutput() : commitFile();
}

// The content is on the disk before it takes the file's name, so that a
// failing disk cannot leave a file cut short under it.
bool OutputFile::commitFile() {
    if (!examforge::SyncFile(saved_.handle())) {
        error_ = WriteFailureText(errno);
        cancel();
        return false;
    }
    written_.close();
    return saved_.commit();
}

bool OutputFile::copyToStandardOutput() {
    DescriptorOutput out;
    if (!spooled_.seek(0) || !out.openOn(fileno(stdout))) {
        error_ = spooled_.errorString();
        return false;
    }
    if (!CopyToEnd(spooled_, out) || !out.flushHeld()) {
        error_ =
            out.writeError() != 0 ? WriteFailureText(out.writeError()) : spooled_.errorString();
        return false;
    }
    return true;
}

QString OutputFile::errorString() const {
    if (written_.writeError() != 0) return WriteFailureText(written_.writeError());
    if (!error_.isEmpty()) return error_;
    return toStandardOutput_ ? spooled_.errorString() : saved_.errorString();
}

QString OutputFile::description() const {
    return toStandardOutput_ ? QStringLiteral("стандартный вывод")
                             : QStringLiteral("файл %1").arg(saved_.fileName());
}

}  // namespace kvt
