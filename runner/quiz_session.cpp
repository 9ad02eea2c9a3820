#include "runner/quiz_session.h"

#include <array>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "journal/attempt_reader.h"
#include "journal/general_number.h"
#include "testfile/grading.h"
#include "testfile/line_io.h"

namespace examdesk {

namespace {

const QString SubmitCaption = QStringLiteral("Следующий вопрос");
const QString NoOptionMessage = QStringLiteral("Вы не выбрали вариант ответа. Выберете его.");
const QString RightSuffix = QStringLiteral(" правильных ответов");
const QString WrongSuffix = QStringLiteral(" неправильных ответов");
const QString NoResultMessage = QStringLiteral("Тест окончен. Результат сообщит учитель.");
const QString CutShortMessage = QStringLiteral("Тест остановлен учителем.");

QString ToQString(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// The digits of the answers whose flag is set, ascending.
template <typename Flags>
QString AnswerDigits(const Flags& isSet) {
    QString digits;
    for (int k = 0; k < MarkCount; ++k) {
        if (isSet(k)) digits += QChar(u'1' + k);
    }
    return digits;
}

journal::NoRecorder& NoJournal() {
    static journal::NoRecorder none;
    return none;
}

}  // namespace

QuizSession::QuizSession(QuizView& view, QString decimalSeparator)
    : QuizSession(view, std::move(decimalSeparator), NoJournal()) {}

QuizSession::QuizSession(QuizView& view, QString decimalSeparator,
                         journal::AttemptRecorder& recorder)
    : view_(view), decimalSeparator_(std::move(decimalSeparator)), recorder_(recorder) {}

QuizSession::~QuizSession() { CutAttemptShort(); }

void QuizSession::InitSession() {
    testLoaded_ = false;
    for (int k = 0; k < MarkCount; ++k) view_.deselectOption(k);
    view_.setFileFilter(QString::fromUtf8(testfile::TestFileFilter.data(),
                                          static_cast<qsizetype>(testfile::TestFileFilter.size())));
    for (int k = 0; k < BoxCount; ++k) {
        view_.setBoxText(k, QString());
        view_.setBoxVisible(k, false);
        view_.setBoxReadOnly(k);
    }
    for (int k = 0; k < MarkCount; ++k) view_.setCheckVisible(k, false);
    for (int k = 0; k < MarkCount; ++k) {
        view_.setOptionCaption(k, QString());
        view_.setOptionVisible(k, false);
    }
    view_.setSubmitVisible(false);
    view_.setSubmitCaption(SubmitCaption);
    for (ResultBox box : {ResultBox::RightCount, ResultBox::WrongCount, ResultBox::Share}) {
        view_.setResultVisible(box, false);
    }
}

void QuizSession::OpenTest() {
    const auto name = view_.askOpenFileName();
    if (!name) return;

    // The new test is opened and its first question read before a running
    // test is dropped, so that a file that fails leaves everything as it was.
    std::unique_ptr<TestFileReader> file;
    std::string line;
    std::optional<LoadedQuestion> question;
    try {
        file = TestFileReader::Open(*name);
        if (file && file->ReadRecordLine(line)) {
            question = ReadQuestionLine(line, testfile::RunnerFirstLine);
        }
    } catch (const std::bad_alloc&) {
        // A line too large for the memory left is refused as a damaged one.
        return;
    }
    if (!question) return;

    if (testLoaded_) DropTest();
    KeepQuestionPlace(file->lineNumber(), line);
    testFile_ = std::move(file);
    multiAnswer_ = question->multiAnswer;
    ShowMode();
    view_.setSubmitVisible(true);
    for (int k = 0; k < BoxCount; ++k) {
        view_.setBoxVisible(k, true);
        view_.setBoxText(k, QString());
    }
    ShowQuestion(*question);
    testLoaded_ = true;
    ClearMarks();
    recorder_.begin(*name);
    attemptRunning_ = true;
}

void QuizSession::OpenServed(const QUrl& address, const QString& tokenFolder) {
    auto client = std::make_unique<lab::LabClient>(address, tokenFolder);
    std::optional<lab::ServedState> state = client->Resume();
    if (!state) {
        const auto session = client->Session();
        if (!session.value) {
            view_.showError(session.error, QString());
            return;
        }
        // A refused join (a wrong code, a name taken) is told and asked again.
        while (!state) {
            const auto name = view_.askServedName(session.value->title, session.value->askName);
            if (!name) return;
            auto joined = client->Join(*name);
            if (!joined.value) view_.showError(joined.error, QString());
            state = std::move(joined.value);
        }
    }
    if (testLoaded_) DropTest();
    served_ = std::move(client);
    view_.setSubmitVisible(true);
    for (int k = 0; k < BoxCount; ++k) view_.setBoxVisible(k, true);
    testLoaded_ = true;
    ShowServed(*state);
}

void QuizSession::SubmitAnswer() {
    if (!testFile_ && !served_) return;  // no question on screen
    if (!multiAnswer_) {
        bool selected = false;
        for (int k = 0; k < MarkCount; ++k) selected = selected || view_.isOptionSelected(k);
        if (!selected) {
            view_.showError(NoOptionMessage, QString());
            return;
        }
    }
    if (served_) {
        SubmitServed();
        return;
    }

    const bool right = GradeAnswer();
    if (right) {
        ++rightCount_;
    } else {
        ++wrongCount_;
    }
    RecordGrading(right);
    correctFlags_ = {};

    // The next question is the next line that loads; empty and damaged lines
    // are passed over.
    // A line too large for the memory left ends the test, as a damaged file
    // ends it.
    std::string line;
    std::optional<LoadedQuestion> question;
    try {
        while (!question && testFile_->ReadRecordLine(line)) {
            question = ReadQuestionLine(line, testfile::RunnerLaterLine);
        }
    } catch (const std::bad_alloc&) {
        question.reset();
    }
    if (question) {
        KeepQuestionPlace(testFile_->lineNumber(), line);
        multiAnswer_ = question->multiAnswer;
        ShowMode();
        for (int k = 0; k < BoxCount; ++k) view_.setBoxText(k, QString());
        ShowQuestion(*question);
        ClearMarks();
        return;
    }
    ShowResults(journal::ShareText(rightCount_, wrongCount_, decimalSeparator_));
}

void QuizSession::ExitRunner() {
    CutAttemptShort();
    view_.closeWindow();
}

void QuizSession::ProgramEnding() { CutAttemptShort(); }

void QuizSession::DropTest() {
    CutAttemptShort();
    rightCount_ = 0;
    wrongCount_ = 0;
    view_.setResultVisible(ResultBox::RightCount, false);
    view_.setResultVisible(ResultBox::WrongCount, false);
    view_.setResultText(ResultBox::Share, QString());
    view_.setResultVisible(ResultBox::Share, false);
    multiAnswer_ = false;
    correctFlags_ = {};
    testFile_.reset();
    served_.reset();
}

// The marks of the question's kind are shown, the others hidden.
void QuizSession::ShowMode() {
    for (int k = 0; k < MarkCount; ++k) view_.setOptionVisible(k, !multiAnswer_);
    for (int k = 0; k < MarkCount; ++k) view_.setCheckVisible(k, multiAnswer_);
}

void QuizSession::ShowQuestion(const LoadedQuestion& question) {
    for (int k = 0; k < BoxCount; ++k) view_.setBoxText(k, ToQString(question.texts[k]));
    correctIndex_ = question.correctIndex;
    correctFlags_ = question.correctFlags;
}

void QuizSession::ClearMarks() {
    for (int k = 0; k < MarkCount; ++k) view_.deselectOption(k);
    for (int k = 0; k < MarkCount; ++k) view_.clearCheck(k);
}

bool QuizSession::GradeAnswer() {
    std::array<bool, MarkCount> correct{};
    std::array<bool, MarkCount> marked{};
    for (int k = 0; k < MarkCount; ++k) {
        if (multiAnswer_) {
            correct[k] = correctFlags_[k] != 0;
            marked[k] = view_.checkState(k) != 0;
        } else {
            correct[k] = correctIndex_ == k + 1;
            marked[k] = view_.isOptionSelected(k);
        }
    }
    return testfile::IsAnswerRight(multiAnswer_, correct, marked);
}

void QuizSession::ShowResults(const QString& share) {
    for (ResultBox box : {ResultBox::RightCount, ResultBox::WrongCount, ResultBox::Share}) {
        view_.setResultVisible(box, true);
    }
    view_.setResultText(ResultBox::RightCount, QString::number(rightCount_) + RightSuffix);
    view_.setResultText(ResultBox::WrongCount, QString::number(wrongCount_) + WrongSuffix);

    view_.setResultText(ResultBox::Share, share);

    HideQuestion();
    testFile_.reset();
    if (attemptRunning_) {
        recorder_.finished(rightCount_, wrongCount_, view_.resultText(ResultBox::Share));
        attemptRunning_ = false;
    }
}

void QuizSession::HideQuestion() {
    for (int k : {1, 2, 3, 4, 0}) view_.setBoxVisible(k, false);
    for (int k = 0; k < MarkCount; ++k) view_.setOptionVisible(k, false);
    for (int k = 0; k < MarkCount; ++k) view_.setCheckVisible(k, false);
    view_.setSubmitVisible(false);
}

// The marks go as their positions on screen; the server grades them. A
// refusal or a network that stays down is told, and the question stays for
// the candidate to send again.
void QuizSession::SubmitServed() {
    QList<int> marks;
    for (int k = 0; k < MarkCount; ++k) {
        if (multiAnswer_ ? view_.checkState(k) != 0 : view_.isOptionSelected(k)) {
            marks.append(k + 1);
        }
    }
    const auto answered = served_->Answer(servedNumber_, marks);
    if (!answered.value) {
        view_.showError(answered.error, QString());
        return;
    }
    ShowServed(*answered.value);
}

void QuizSession::ShowServed(const lab::ServedState& state) {
    if (state.finished) {
        EndServed(state);
        return;
    }
    servedNumber_ = state.number;
    multiAnswer_ = state.multiple;
    ShowMode();
    view_.setBoxText(0, state.text);
    for (int k = 0; k < MarkCount; ++k) view_.setBoxText(k + 1, state.answers[k]);
    ClearMarks();
}

// The counts and the share are the server's; a session that shows no result
// says so instead.
void QuizSession::EndServed(const lab::ServedState& state) {
    served_.reset();
    if (state.result) {
        rightCount_ = state.result->right;
        wrongCount_ = state.result->wrong;
        ShowResults(state.result->share);
        return;
    }
    HideQuestion();
    view_.showInformation(state.cutShort ? CutShortMessage : NoResultMessage, QString());
}

// The journal's line for the question just graded: the key it was graded
// against and the marks on screen.
void QuizSession::RecordGrading(bool right) {
    QString key;
    QString marks;
    if (multiAnswer_) {
        key = AnswerDigits([this](int k) { return correctFlags_[k] != 0; });
        marks = AnswerDigits([this](int k) { return view_.checkState(k) != 0; });
    } else {
        // A key that names no option has no digit.
        if (correctIndex_ >= 1 && correctIndex_ <= MarkCount) key = QChar(u'0' + correctIndex_);
        marks = AnswerDigits([this](int k) { return view_.isOptionSelected(k); });
    }
    recorder_.graded({questionLine_, questionDigest_, key, marks, right});
}

void QuizSession::KeepQuestionPlace(std::int64_t lineNumber, const std::string& line) {
    questionLine_ = lineNumber;
    questionDigest_ = journal::LineDigest(line);
}

// The attempt of the test being taken ends before its results.
void QuizSession::CutAttemptShort() {
    if (!attemptRunning_) return;
    recorder_.cutShort();
    attemptRunning_ = false;
}

}  // namespace examdesk
