// What the hall says of the lab's drop box it prepared or refused, in Russian.
#pragma once

#include <QString>

#include "qtcommon/platform/drop_box.h"

namespace hall {

// The title of the messages of "Подготовить папку результатов…".
QString DropBoxTitle();

// The message of PrepareDropBox's outcome for the test at testPath and its
// results folder: what was made or fixed and the rights it now has, or why
// nothing was done and what to do about it.
QString DropBoxMessage(const examforge::DropBox& box, const QString& testPath,
                       const QString& folder);

}  // namespace hall
