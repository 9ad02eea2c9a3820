/*
 * Derives both staging folders at run time, from the executable's directory and from Qt's per-user
 * local data location.
 */
#include "editor/staging_places.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "editor/installed_copy.h"

namespace examforge {

StagingPlaces StagingPlaces::ForThisProgram() {
    return {StagingProgramFolder(QCoreApplication::applicationDirPath()),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)};
}

}  // namespace examforge
