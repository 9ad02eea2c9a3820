// What the session fuzzers share: a folder of their own for the files the
// sessions read and write, and each input written there as a test file.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>

#include "fuzzing/require.h"

namespace fuzzing {

// On a memory file system where there is one, as every input costs file work.
inline std::unique_ptr<QTemporaryDir> ScratchFolder(const QString& fuzzer) {
    const QString memory = QStringLiteral("/dev/shm");
    const QString parent = QDir(memory).exists() ? memory : QDir::tempPath();
    auto folder =
        std::make_unique<QTemporaryDir>(parent + u'/' + fuzzer + QStringLiteral("-XXXXXX"));
    Require(folder->isValid());
    return folder;
}

inline void WriteInput(const QString& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Require(static_cast<bool>(out));
}

// The lines of an input: every question is on a line of its own.
inline std::size_t LinesOf(const std::uint8_t* data, std::size_t size) {
    std::size_t lines = 1;
    for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
    return lines;
}

}  // namespace fuzzing
