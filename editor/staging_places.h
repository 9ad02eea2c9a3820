// Where the staging file may live, apart from the session and the staging
// file that both need it.
#pragma once

#include <QString>

namespace examforge {

// Where the staging file may live: ASD.txt in the program's folder, or, when
// that cannot be used, a file of this editor's own in the fallback folder.
struct StagingPlaces {
    QString programFolder;
    QString fallbackFolder;

    // The program's folder, none for an installed copy (installed_copy.h),
    // and the user's writable data location.
    static StagingPlaces ForThisProgram();
};

}  // namespace examforge
