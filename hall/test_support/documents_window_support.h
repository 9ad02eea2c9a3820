// Where the window tests of the documents keep the pictures they make.
#pragma once

#include <QDir>
#include <QString>

namespace hall::testing {

// Where a test keeps the pictures it makes for a person to look at: the
// folder HALL_SCREENSHOTS names, or nowhere.
inline QString PicturePath(const QString& name) {
    const QString folder = qEnvironmentVariable("HALL_SCREENSHOTS");
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

}  // namespace hall::testing
