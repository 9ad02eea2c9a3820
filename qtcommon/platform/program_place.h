// Where a program runs from.
#pragma once

#include <QString>

namespace examforge {

// True for a folder of an installed copy, one meant to be read only: on
// Windows a folder under Program Files.
bool IsInstalledProgramFolder(const QString& folder);

// Another of the programs, as a shortcut handed to other machines starts it:
// on Linux by its name, which PATH finds where the package installs it; on
// Windows NAME.exe in this program's folder, where the installer puts them
// all.
QString InstalledProgram(const QString& name);

}  // namespace examforge
