// The state behind the editor window: the question being composed or edited,
// the staging file of committed questions, and the operations that the
// window's events call, one operation per event.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "editor/editor_view.h"
#include "editor/random_source.h"
#include "editor/staging_places.h"

namespace examforge {

class StagingFile;

class EditorSession {
  public:
    EditorSession(EditorView& view, StagingPlaces places,
                  std::unique_ptr<RandomSource> random = MakeClockRandomSource());
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Events of the window.
    void StartEditor();     // the window loads
    bool CloseEditor();     // the window is about to close; false refuses
    void CommitQuestion();  // "Ещё один вопрос"
    void FinishTest();      // "Готово"
    void PublishTest();     // "Сохранить" while editing
    void SaveAllButCurrent();  // "Сохранить(всё кроме текущего вопроса)"
    void NewTest();            // "Создать"
    void ExitEditor();         // "Выход"
    void SetSingleMode();    // "Один вариант ответа"
    void SetMultipleMode();  // "Множество вариантов"
    void MarkAnswer(int n);  // "№1" to "№4", F1 to F4; n = 1 to 4
    void OpenSourceTest();   // "Открыть"
    void NextQuestion();     // "Далее"
    void ShuffleAnswers();   // "Реорганизовать ответы"

    // State, for the window and the tests.
    bool multiAnswer() const;
    bool saved() const;
    bool editingExisting() const;
    bool awaitingSave() const;
    QString stagingFilePath() const;

  private:
    struct State;
    void Restart();
    void TakeStagingFile();
    bool PublishTo(const QString& target, const std::string& lastLine);
    // A test of no question never replaces a file that is there: true, after
    // telling the author, when `content` holds no line and `target` exists.
    bool RefusesEmptyTestOver(const QString& target, const std::string& content);
    bool AppendCommitted(const std::string& storedLine);
    void ClearQuestion(bool clearTexts);
    void ShowRefusal(const QString& message);
    bool IsStagingFile(const QString& path) const;
    std::optional<std::string> CommittedContent() const;

    EditorView& view_;
    StagingPlaces places_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<State> state_;
    // Expires with the session, so that work left with the window for after
    // its first paint does nothing once the session is gone.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace examforge
