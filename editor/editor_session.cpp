#include "editor/editor_session.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace examforge {

StagingPlaces StagingPlaces::ForThisProgram() {
    return {QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)};
}

struct EditorSession::State {
    bool multiAnswer = false;
    bool saved = false;
    bool editingExisting = false;
    bool awaitingSave = false;
};

EditorSession::EditorSession(EditorView& view, StagingPlaces places,
                             std::unique_ptr<RandomSource> random)
    : view_(view),
      places_(std::move(places)),
      random_(std::move(random)),
      state_(std::make_unique<State>()) {}

EditorSession::~EditorSession() = default;

// The operations are being filled in; each keeps the window as it is for now.
void EditorSession::StartEditor() { view_.showWindow(); }
bool EditorSession::CloseEditor() { return true; }
void EditorSession::CommitQuestion() {}
void EditorSession::FinishTest() {}
void EditorSession::PublishTest() {}
void EditorSession::SaveAllButCurrent() {}
void EditorSession::NewTest() {}
void EditorSession::ExitEditor() { view_.closeWindow(); }
void EditorSession::SetSingleMode() {}
void EditorSession::SetMultipleMode() {}
void EditorSession::MarkAnswer(int) {}
void EditorSession::OpenSourceTest() {}
void EditorSession::NextQuestion() {}
void EditorSession::ShuffleAnswers() {}

bool EditorSession::MultiAnswer() const { return state_->multiAnswer; }
bool EditorSession::Saved() const { return state_->saved; }
bool EditorSession::EditingExisting() const { return state_->editingExisting; }
bool EditorSession::AwaitingSave() const { return state_->awaitingSave; }
QString EditorSession::StagingFilePath() const { return {}; }

}  // namespace examforge
