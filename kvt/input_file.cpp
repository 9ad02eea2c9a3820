/*
 * Opens a command's input and, when it must be read twice but cannot seek, copies it to a
 * temporary file. After open() succeeds, device() gives whichever of the two is to be read.
 */
#include "kvt/input_file.h"

#include <cstdio>

#include "banks/device_lines.h"
#include "banks/refusal_texts.h"
#include "qtcommon/platform/readable_file.h"

namespace kvt {

bool InputFile::open(QTextStream& errors, bool seekable) {
    QString reason;
    const bool opened = path_ == StandardStream
                            ? file_.open(fileno(stdin), QIODevice::ReadOnly)
                            : examforge::OpenForSharedReading(path_, file_, reason);
    // `reason` is filled only on the way by path; for standard input it stays empty and the file's
    // own error is told.
    if (!opened) {
        errors << QStringLiteral("kvt: не удалось открыть файл %1: %2\n")
                      .arg(path_, reason.isEmpty() ? file_.errorString() : reason);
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
    switch (banks::CopyNoLargerThanAFile(file_, copy_)) {
        case banks::Copied::Whole:
            break;
        case banks::Copied::TooLarge:
            return failed(banks::DamageText(banks::Damage::FileTooLarge));
        case banks::Copied::NotWritten:
            return failed(copy_.errorString());
    }
    // Copying leaves the position at the end, so without the seek the reader would find nothing.
    if (!copy_.flush() || !copy_.seek(0)) return failed(copy_.errorString());
    // Set only after each step has succeeded, as from here device() gives the copy.
    copied_ = true;
    return true;
}

}  // namespace kvt
