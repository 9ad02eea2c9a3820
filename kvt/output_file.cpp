#include "kvt/output_file.h"

#include <QFile>
#include <cstdio>

#include "kvt/device_lines.h"
#include "kvt/input_file.h"

namespace kvt {

OutputFile::OutputFile(const QString& path)
    : toStandardOutput_(path == StandardStream), saved_(path) {}

bool OutputFile::open(QTextStream& errors) {
    if (toStandardOutput_ ? spooled_.open() : saved_.open(QIODevice::WriteOnly)) return true;
    errors << (toStandardOutput_
                   ? QStringLiteral("kvt: не удалось создать временный файл для стандартного "
                                    "вывода: %1\n")
                         .arg(spooled_.errorString())
                   : QStringLiteral("kvt: не удалось создать файл %1: %2\n")
                         .arg(saved_.fileName(), saved_.errorString()));
    return false;
}

QIODevice& OutputFile::device() {
    return toStandardOutput_ ? static_cast<QIODevice&>(spooled_) : saved_;
}

void OutputFile::cancel() {
    if (toStandardOutput_) {
        spooled_.close();
        return;
    }
    saved_.cancelWriting();
    saved_.commit();
}

bool OutputFile::commit() {
    if (!toStandardOutput_) return saved_.commit();
    QFile out;
    if (!spooled_.flush() || !spooled_.seek(0) || !out.open(fileno(stdout), QIODevice::WriteOnly)) {
        error_ = spooled_.errorString();
        return false;
    }
    if (!CopyToEnd(spooled_, out) || !out.flush()) {
        error_ = out.errorString();
        return false;
    }
    return true;
}

QString OutputFile::errorString() const {
    if (!toStandardOutput_) return saved_.errorString();
    return error_.isEmpty() ? spooled_.errorString() : error_;
}

QString OutputFile::description() const {
    return toStandardOutput_ ? QStringLiteral("стандартный вывод")
                             : QStringLiteral("файл %1").arg(saved_.fileName());
}

}  // namespace kvt
