/*
 * Writes a command's output so that it takes its place only at commit(). After open() the caller
 * writes to device() and then calls commit() or cancel(). A plain file is written through
 * QSaveFile, which renames it into place; standard output and devices are first spooled to a
 * temporary file and copied from there. Errors come from several objects, and errorString() picks
 * the one that tells the cause.
 */
#include "kvt/output_file.h"

#include <cerrno>
#include <cstdio>

#include "banks/device_lines.h"
#include "kvt/input_file.h"
#include "qtcommon/platform/disk_sync.h"

namespace kvt {

OutputFile::OutputFile(const QString& path)
    : toStandardOutput_(path == StandardStream), saved_(path) {}

bool OutputFile::open() {
    if (!toStandardOutput_) {
        switch (device_.open(saved_.fileName())) {
            case examforge::DeviceOpening::NotADevice:
                // Every byte goes through the descriptor, which keeps the
                // cause of a write that fails.
                return saved_.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       written_.openOn(saved_.handle());
            case examforge::DeviceOpening::Opened:
                // Set before the spool is opened, so that spooled() holds and a failure below is
                // told as the temporary file's.
                toDevice_ = true;
                break;
            case examforge::DeviceOpening::NoReader:
                error_ = QStringLiteral("канал никто не читает");
                return false;
            case examforge::DeviceOpening::Unwritable:
                error_ = QStringLiteral("это не файл и не устройство, в которое можно писать");
                return false;
        }
    }
    return spooled_.open() && written_.openOn(spooled_.handle());
}

bool OutputFile::open(QTextStream& errors) {
    if (open()) return true;
    // `error_` goes first: when the device was refused, neither file was opened and their own
    // errors would tell nothing.
    if (!error_.isEmpty()) {
        errors << QStringLiteral("kvt: не удалось записать %1: %2\n").arg(description(), error_);
    } else if (spooled()) {
        errors << QStringLiteral("kvt: не удалось создать временный файл для %1: %2\n")
                      .arg(toStandardOutput_ ? QStringLiteral("стандартного вывода")
                                             : QStringLiteral("файла ") + saved_.fileName(),
                           spooled_.errorString());
    } else {
        errors << QStringLiteral("kvt: не удалось создать файл %1: %2\n")
                      .arg(saved_.fileName(), saved_.errorString());
    }
    return false;
}

void OutputFile::cancel() {
    // Bytes still held are dropped here, as closing does not flush them.
    written_.close();
    if (spooled()) {
        spooled_.close();
        device_.close();
        return;
    }
    if (!saved_.isOpen()) return;  // already cancelled, or committed
    // After cancelWriting(), commit() replaces nothing: it discards the temporary file and closes.
    saved_.cancelWriting();
    saved_.commit();
}

bool OutputFile::commit() {
    // The last bytes, short of a full chunk, are still in memory and must reach the file before it
    // is synced or copied.
    if (!written_.flushHeld()) {
        cancel();
        return false;
    }
    return spooled() ? copyOut() : commitFile();
}

// The content is on the disk before it takes the file's name, so that a
// failing disk cannot leave a file cut short under it.
bool OutputFile::commitFile() {
    if (!examforge::SyncFile(saved_.handle())) {
        // errno is read before cancel(), whose calls may change it.
        error_ = WriteFailureText(errno);
        cancel();
        return false;
    }
    written_.close();
    return saved_.commit();
}

bool OutputFile::copyOut() {
    DescriptorOutput out;
    // Writing left the position at the end of the spool, so the copy needs the rewind.
    if (!spooled_.seek(0) || !out.openOn(toStandardOutput_ ? fileno(stdout) : device_.handle())) {
        error_ = spooled_.errorString();
        return false;
    }
    // `out` also holds back its last bytes, hence the flush. What has already gone to standard
    // output or a device cannot be taken back when a later write fails.
    if (!banks::CopyToEnd(spooled_, out) || !out.flushHeld()) {
        error_ =
            out.writeError() != 0 ? WriteFailureText(out.writeError()) : spooled_.errorString();
        return false;
    }
    return true;
}

QString OutputFile::errorString() const {
    // The failed write is the first cause and outlives cancel(), so it goes before errors that
    // follow from it.
    if (written_.writeError() != 0) return WriteFailureText(written_.writeError());
    if (!error_.isEmpty()) return error_;
    return spooled() ? spooled_.errorString() : saved_.errorString();
}

QString OutputFile::description() const {
    return toStandardOutput_ ? QStringLiteral("стандартный вывод")
                             : QStringLiteral("файл %1").arg(saved_.fileName());
}

}  // namespace kvt
