// The state behind the runner's window: the test being taken, the key of the
// question on screen and the counts of right and wrong answers. A test served
// by the lab's server is taken in the same window, with no key on the seat:
// the server gives each question, grades each answer and counts the result.
#pragma once

#include <QString>
#include <QUrl>
#include <array>
#include <cstdint>
#include <memory>

#include "journal/attempt_recorder.h"
#include "lab/lab_client.h"
#include "runner/question_line.h"
#include "runner/quiz_view.h"
#include "runner/test_file_reader.h"

namespace examdesk {

class QuizSession {
  public:
    // The decimal separator of the share; the window passes the one of the
    // user's locale.
    QuizSession(QuizView& view, QString decimalSeparator);
    // The same, telling the recorder of each attempt: the runner's journal.
    QuizSession(QuizView& view, QString decimalSeparator, journal::AttemptRecorder& recorder);
    // An attempt still running is cut short.
    ~QuizSession();
    QuizSession(const QuizSession&) = delete;
    QuizSession& operator=(const QuizSession&) = delete;

    // The window is loaded: every control emptied and hidden.
    void InitSession();
    // "Открыть": asks for a test file and shows its first question.
    void OpenTest();
    // The test served at the address (http://HOST:PORT/): the seat's attempt
    // goes on if the server knows its token, kept in the folder; otherwise
    // the code and the name are asked and the first question shown. The
    // journal is the server's: nothing of it is recorded here.
    void OpenServed(const QUrl& address, const QString& tokenFolder);
    // "Следующий вопрос": grades the answer on screen, then shows the next
    // question or the results.
    void SubmitAnswer();
    // "Выход": closes the window.
    void ExitRunner();
    // The program is to end without the window (the desktop's session ends,
    // or the system tells it to end): an attempt running is cut short, as
    // closing the window does.
    void ProgramEnding();

    std::int64_t rightCount() const { return rightCount_; }
    std::int64_t wrongCount() const { return wrongCount_; }
    bool multiAnswer() const { return multiAnswer_; }
    bool testOpen() const { return testFile_ != nullptr || served_ != nullptr; }
    bool servedOpen() const { return served_ != nullptr; }

  private:
    void DropTest();
    void ShowMode();
    void ShowQuestion(const LoadedQuestion& question);
    void ClearMarks();
    bool GradeAnswer();
    void RecordGrading(bool right);
    void KeepQuestionPlace(std::int64_t lineNumber, const std::string& line);
    void CutAttemptShort();
    void ShowResults(const QString& share);
    void HideQuestion();
    void SubmitServed();
    void ShowServed(const lab::ServedState& state);
    void EndServed(const lab::ServedState& state);

    QuizView& view_;
    QString decimalSeparator_;
    journal::AttemptRecorder& recorder_;

    std::unique_ptr<TestFileReader> testFile_;
    bool multiAnswer_ = false;
    std::int16_t correctIndex_ = 0;
    std::array<std::uint8_t, 4> correctFlags_{};
    // Wide enough for any file: a test has no limit on its questions.
    std::int64_t rightCount_ = 0;
    std::int64_t wrongCount_ = 0;
    bool testLoaded_ = false;
    // The journal's view of the test being taken: whether its attempt has
    // not ended yet, and where the question on screen stands in the test.
    bool attemptRunning_ = false;
    std::int64_t questionLine_ = 0;
    QByteArray questionDigest_;
    // The served test being taken, and the number of its question on screen.
    std::unique_ptr<lab::LabClient> served_;
    int servedNumber_ = 0;
};

}  // namespace examdesk
