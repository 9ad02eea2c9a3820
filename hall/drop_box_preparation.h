// "Подготовить папку результатов…": the results folder beside a test made
// the lab's drop box, where every candidate's runner adds its attempt and
// none can list, change or delete another's.
#pragma once

#include <QString>

namespace hall {

struct DropBoxPreparation {
    bool prepared = false;  // the folder is a drop box now
    QString folder;         // the test's results folder
    QString message;        // what was made, or why nothing was, in Russian
};

// Prepares the results folder of the test at testPath, the one beside it
// ("Физика 9А.results" beside "Физика 9А.kvt").
DropBoxPreparation PrepareDropBoxFor(const QString& testPath);

}  // namespace hall
