// HallSession's "Подготовить папку результатов…", apart from the reading of
// attempts that the rest of the session does.
#include "hall/drop_box_preparation.h"
#include "hall/drop_box_texts.h"
#include "hall/hall_session.h"

namespace hall {

void HallSession::PrepareResultsFolder() {
    QString test = testPath_;
    if (test.isEmpty()) {
        const std::optional<QString> asked = view_.askOpenFileName();
        if (!asked) return;
        test = *asked;
    }
    const DropBoxPreparation preparation = PrepareDropBoxFor(test);
    if (preparation.prepared) {
        view_.showMessage(preparation.message, DropBoxTitle());
    } else {
        view_.showError(preparation.message, DropBoxTitle());
    }
    // The folder may be new: read the attempts from it from now on.
    if (preparation.prepared && test == testPath_) RefreshAttempts();
}

}  // namespace hall
