#include "editor/editor_session.h"

#include <QFileInfo>
#include <new>
#include <optional>
#include <string>

#include "editor/answer_shuffle.h"
#include "editor/question_on_screen.h"
#include "editor/source_test_file.h"
#include "editor/staging_file.h"
#include "qtcommon/platform/atomic_replace.h"
#include "testfile/line_io.h"

namespace examforge {

namespace {

const char16_t* const ErrorTitle = u"Ошибка!";
const char16_t* const CloseQuestion =
    u"Вы уверны что хотите выйти? Несохранённые данные будут утеряны.";
const char16_t* const NoQuestionOverFile =
    u"В тесте нет ни одного вопроса. Файл «%1» не перезаписан пустым тестом.";

void AppendLine(std::string& content, const std::string& storedLine) {
    content += storedLine;
    content += testfile::LineBreak;
}

// Fills the window with the next line of the source test and gives its mode.
// A line too large for the memory left is refused with the rest of the test,
// as a damaged file gives no line.
bool LoadNextLine(EditorView& view, SourceTest& source, bool multiAnswer) {
    try {
        return LoadStoredLine(view, source.TakeLine());
    } catch (const std::bad_alloc&) {
        source.Close();
        return multiAnswer;
    }
}

}  // namespace

struct EditorSession::State {
    explicit State(const StagingPlaces& places) : staging(places) {}

    bool multiAnswer = false;
    bool saved = false;
    bool editingExisting = false;
    bool awaitingSave = false;
    // Set once CloseEditor has let the window close and removed the staging file.
    bool closed = false;
    // The staging file, taken after the window's first paint, or earlier by
    // the first line appended to it.
    StagingFile staging;
    SourceTest source;
    // The last question of a source test whose publish failed and that could
    // not be written to the staging file either. It counts as committed and
    // goes into every file written.
    std::optional<std::string> unpublishedLastLine;
};

EditorSession::EditorSession(EditorView& view, StagingPlaces places,
                             std::unique_ptr<RandomSource> random)
    : view_(view),
      places_(std::move(places)),
      random_(std::move(random)),
      state_(std::make_unique<State>(places_)) {}

// Releases the staging file and its lock; only CloseEditor deletes the file.
EditorSession::~EditorSession() = default;

void EditorSession::TakeStagingFile() {
    if (!state_->closed && state_->staging.path().isEmpty()) state_->staging.Create();
}

void EditorSession::StartEditor() {
    State& state = *state_;
    view_.showWindow();
    // Taking the staging file waits for the disk; the window shows first.
    view_.afterFirstPaint([this, alive = std::weak_ptr<const bool>(alive_)] {
        if (!alive.expired()) TakeStagingFile();
    });
    state.closed = false;
    view_.setFileFilter(QString::fromUtf8(testfile::TestFileFilter.data(),
                                          static_cast<qsizetype>(testfile::TestFileFilter.size())));
    state.saved = false;
    view_.setButtonVisible(ModeButton::Next, false);
    view_.setButtonVisible(ModeButton::Save, false);
    view_.setButtonVisible(ModeButton::Commit, true);
    view_.setButtonVisible(ModeButton::Finish, true);
    state.editingExisting = false;
    view_.focusQuestionBox();
}

bool EditorSession::CloseEditor() {
    State& state = *state_;
    if (state.closed) return true;
    if (!state.saved && view_.showError(QString::fromUtf16(CloseQuestion), MessageButtons::YesNo,
                                        QString()) != MessageReply::Yes) {
        return false;
    }
    state.staging.Remove();
    state.source.Close();
    state.closed = true;
    return true;
}

void EditorSession::Restart() {
    if (!CloseEditor()) return;
    // The old state goes with its files and lock; every value starts anew.
    state_ = std::make_unique<State>(places_);
    view_.reload();
    StartEditor();
}

void EditorSession::NewTest() { Restart(); }

void EditorSession::ExitEditor() { view_.closeWindow(); }

void EditorSession::ShowRefusal(const QString& message) {
    view_.showError(message, MessageButtons::Ok, QString::fromUtf16(ErrorTitle));
}

bool EditorSession::AppendCommitted(const std::string& storedLine) {
    State& state = *state_;
    if (state.unpublishedLastLine) {
        if (!state.staging.Append(*state.unpublishedLastLine)) return false;
        state.unpublishedLastLine.reset();
    }
    return state.staging.Append(storedLine);
}

void EditorSession::ClearQuestion(bool clearTexts) {
    if (clearTexts) ClearTexts(view_);
    ClearMarks(view_);
    ShowMarksOf(view_, false);
    state_->multiAnswer = false;
}

bool EditorSession::IsStagingFile(const QString& path) const {
    if (state_->staging.path().isEmpty()) return false;
    const QFileInfo target(path);
    const QFileInfo staging(state_->staging.path());
    return target.absoluteFilePath() == staging.absoluteFilePath() ||
           (target.exists() && target.canonicalFilePath() == staging.canonicalFilePath());
}

std::optional<std::string> EditorSession::CommittedContent() const {
    std::optional<std::string> content = state_->staging.Content();
    if (content && state_->unpublishedLastLine) AppendLine(*content, *state_->unpublishedLastLine);
    return content;
}

bool EditorSession::RefusesEmptyTestOver(const QString& target, const std::string& content) {
    const QFileInfo file(target);
    if (!content.empty() || !file.exists() || file.isDir()) return false;
    ShowRefusal(QString::fromUtf16(NoQuestionOverFile).arg(file.fileName()));
    return true;
}

bool EditorSession::PublishTo(const QString& target, const std::string& lastLine) {
    // Writing over the staging file would lose the test when it is deleted.
    if (IsStagingFile(target)) return false;
    std::optional<std::string> content = CommittedContent();
    if (!content) return false;
    if (!lastLine.empty()) AppendLine(*content, lastLine);
    if (RefusesEmptyTestOver(target, *content)) return false;
    if (!WriteFileAtomically(target, *content)) return false;
    state_->saved = true;
    Restart();
    return true;
}

void EditorSession::CommitQuestion() {
    const PreparedQuestion question = PrepareQuestion(view_, state_->multiAnswer);
    if (!question.accepted()) {
        ShowRefusal(question.refusal);
        return;
    }
    // A line that cannot be written leaves the question on screen to try again.
    if (!AppendCommitted(question.storedLine)) return;
    ClearQuestion(true);
    // The author types the next question at once.
    view_.focusQuestionBox();
}

void EditorSession::FinishTest() {
    const PreparedQuestion question = PrepareQuestion(view_, state_->multiAnswer);
    if (!question.accepted()) {
        ShowRefusal(question.refusal);
        return;
    }
    const std::optional<QString> target = view_.askSaveFileName();
    if (!target) return;
    PublishTo(*target, question.storedLine);
}

void EditorSession::PublishTest() {
    const std::optional<QString> target = view_.askSaveFileName();
    if (!target) return;
    PublishTo(*target, {});
}

void EditorSession::SaveAllButCurrent() {
    const std::optional<QString> target = view_.askSaveFileName();
    if (!target || IsStagingFile(*target)) return;
    const std::optional<std::string> content = CommittedContent();
    if (content && !RefusesEmptyTestOver(*target, *content)) WriteFileAtomically(*target, *content);
}

void EditorSession::SetSingleMode() {
    state_->multiAnswer = false;
    ShowMarksOf(view_, false);
}

void EditorSession::SetMultipleMode() {
    state_->multiAnswer = true;
    ShowMarksOf(view_, true);
}

void EditorSession::MarkAnswer(int n) {
    if (n < 1 || n > MarkCount) return;
    const int index = n - 1;
    if (state_->multiAnswer) {
        view_.setChecked(index, view_.checkState(index) == 0);
    } else {
        view_.selectOption(index);
    }
}

void EditorSession::OpenSourceTest() {
    const std::optional<QString> name = view_.askOpenFileName();
    if (!name) return;
    State& state = *state_;
    if (state.editingExisting) {
        state.source.Close();
        // A new round starts with an empty staging file, taken now.
        state.staging.Create();
        state.unpublishedLastLine.reset();
    }
    view_.setButtonVisible(ModeButton::Commit, false);
    view_.setButtonVisible(ModeButton::Finish, false);
    view_.setButtonVisible(ModeButton::Next, true);
    view_.setButtonVisible(ModeButton::Save, true);
    ClearQuestion(true);
    state.editingExisting = true;
    // A newly opened test starts a new round of editing.
    state.awaitingSave = false;
    state.source.Open(*name);
    if (!state.source.atEnd()) {
        state.multiAnswer = LoadNextLine(view_, state.source, state.multiAnswer);
    }
}

void EditorSession::NextQuestion() {
    State& state = *state_;
    if (state.awaitingSave) {
        const std::optional<QString> target = view_.askSaveFileName();
        if (target) PublishTo(*target, {});
        return;
    }
    const PreparedQuestion question = PrepareQuestion(view_, state.multiAnswer);
    if (!question.accepted()) {
        ShowRefusal(question.refusal);
        return;
    }
    if (!state.source.atEnd()) {
        if (!AppendCommitted(question.storedLine)) return;
        ClearQuestion(true);
        state.multiAnswer = LoadNextLine(view_, state.source, state.multiAnswer);
        return;
    }
    // The last question: its texts stay on screen while the target is asked
    // for. When no test is written its marks come back as they were.
    const MarksOnScreen marks = ReadMarks(view_, state.multiAnswer);
    ClearQuestion(false);
    const std::optional<QString> target = view_.askSaveFileName();
    if (target && PublishTo(*target, question.storedLine)) return;
    RestoreMarks(view_, marks);
    state.multiAnswer = marks.multiAnswer;
    // A cancel leaves everything as it was; after a failed publish the question
    // counts as committed and the next "Далее" only publishes. It goes to the
    // staging file at once, so that a crash cannot lose it; where it cannot be
    // written the session keeps it for every file written.
    if (!target) return;
    if (!state.staging.Append(question.storedLine)) state.unpublishedLastLine = question.storedLine;
    state.awaitingSave = true;
}

void EditorSession::ShuffleAnswers() {
    if (random_) examforge::ShuffleAnswers(view_, state_->multiAnswer, *random_);
}

bool EditorSession::multiAnswer() const { return state_->multiAnswer; }
bool EditorSession::saved() const { return state_->saved; }
bool EditorSession::editingExisting() const { return state_->editingExisting; }
bool EditorSession::awaitingSave() const { return state_->awaitingSave; }
QString EditorSession::stagingFilePath() const { return state_->staging.path(); }

}  // namespace examforge
