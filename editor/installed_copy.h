// An editor run from the place it was installed to, as /usr/bin, keeps no
// file beside itself, whoever runs it, root included: its staging file lives
// in the user's data folder. A copy run from its build folder or from a
// folder of its own (a portable copy) keeps ASD.txt beside itself.
#pragma once

#include <QString>

namespace examforge {

// Whether a program folder is the bin folder of an install prefix holding
// this editor: the prefix's data folder holds the editor's desktop entry at
// the place the build installs it to.
bool IsInstalledCopyFolder(const QString& programFolder);

// The folder where the staging file ASD.txt may live: the program's folder,
// or none for an installed copy.
QString StagingProgramFolder(const QString& programFolder);

}  // namespace examforge
