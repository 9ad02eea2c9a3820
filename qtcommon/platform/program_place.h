// Where a program runs from.
#pragma once

#include <QString>

namespace examforge {

// True for a folder of an installed copy, one meant to be read only: on
// Windows a folder under Program Files.
bool IsInstalledProgramFolder(const QString& folder);

}  // namespace examforge
