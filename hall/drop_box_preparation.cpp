/*
 * Takes the first of the test's results folders, has it prepared as a drop box, and returns the
 * outcome with its message; a refusal comes back as prepared being false.
 */
#include "hall/drop_box_preparation.h"

#include "hall/drop_box_texts.h"
#include "journal/attempt_reader.h"
#include "qtcommon/platform/drop_box.h"

namespace hall {

DropBoxPreparation PrepareDropBoxFor(const QString& testPath) {
    DropBoxPreparation preparation;
    preparation.folder = journal::ResultFolders(testPath).first();
    const examforge::DropBox box = examforge::PrepareDropBox(testPath, preparation.folder);
    preparation.prepared = box.refusal == examforge::DropBoxRefusal::None;
    preparation.message = DropBoxMessage(box, testPath, preparation.folder);
    return preparation;
}

}  // namespace hall
