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

// Writes a finished attempt of no graded question at the test by the user
// the test runs as, as the runner would, into the results folder beside it:
// enough for a report to be made.
bool WriteFinishedAttemptBeside(const QString& testPath);

}  // namespace journal::testing
