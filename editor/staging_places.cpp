#include "editor/staging_places.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace examforge {

StagingPlaces StagingPlaces::ForThisProgram() {
    return {QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)};
}

}  // namespace examforge
