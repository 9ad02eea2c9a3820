// Every attempt and every skipped file of some folders, gathered for a test.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "journal/attempt_reader.h"

namespace journal::testing {

struct ReadBack {
    std::vector<Attempt> attempts;
    std::vector<ReadFailure> skipped;
};

ReadBack ReadAll(const QStringList& folders);

// The file's bytes; empty when it cannot be read.
QByteArray FileBytes(const QString& path);
// Writes the bytes over the file; false on a failure.
bool WriteBytes(const QString& path, const QByteArray& bytes);

}  // namespace journal::testing
