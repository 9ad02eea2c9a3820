#include "kvt/input_file.h"

#include <cstdio>

#include "kvt/device_lines.h"

namespace kvt {

bool InputFile::open(QTextStream& errors, bool seekable) {
    const bool opened = path_ == StandardStream
                            ? file_.open(fileno(stdin), QIODevice::ReadOnly)
                            : (file_.setFileName(path_), file_.open(QIODevice::ReadOnly));
    if (!opened) {
        errors << QStringLiteral("kvt: не удалось открыть файл %1: %2\n")
                      .arg(path_, file_.errorString());
        return false;
    }
    if (seekable && file_.isSequential()) return copyToTemporaryFile(errors);
    return true;
}

bool InputFile::copyToTemporaryFile(QTextStream& errors) {
    const auto failed = [&](const QString& reason) {
        errors << QStringLiteral("kvt: не удалось сохранить %1 во временный файл: %2\n")
                      .arg(path_ == StandardStream ? QStringLiteral("стандартный ввод") : path_,
                           reason);
        return false;
    };
    if (!copy_.open()) return failed(copy_.errorString());
    if (!CopyToEnd(file_, copy_) || !copy_.flush() || !copy_.seek(0)) {
        return failed(copy_.errorString());
    }
    copied_ = true;
    return true;
}

}  // namespace kvt
