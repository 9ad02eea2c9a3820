// A test read whole for the server: every question the runner would put to a
// candidate, in the order of the file, with its key, which never leaves the
// teacher's machine.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace lab {

struct LabQuestion {
    std::int64_t line = 0;  // its line in the test file, from 1
    QByteArray digest;      // journal::LineDigest of its stored line
    bool multiple = false;
    QString text;
    std::array<QString, 4> answers;
    std::array<bool, 4> correct{};  // answer n is correct[n - 1]
};

struct LabTest {
    QString path;
    QString title;  // the file name without ".kvt"
    std::vector<LabQuestion> questions;
};

// The test at path, read by the runner's rules: nothing when the runner
// would not open it (its first line no question it reads); later lines it
// would pass over are passed over.
std::optional<LabTest> ReadLabTest(const QString& path);

}  // namespace lab
