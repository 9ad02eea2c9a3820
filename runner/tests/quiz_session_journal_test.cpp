// What the session tells the journal of each attempt.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "journal/attempt_reader.h"
#include "qtcommon/test_support/qstring_printer.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "runner/test_support/fake_recorder.h"
#include "runner/test_support/test_files.h"

namespace examdesk {
namespace {

using testing::FakeQuizView;
using testing::FakeRecorder;
using testing::StoredLine;
using testing::StoredQuestion;
using testing::WriteRawFile;
using testing::WriteTestFile;

const testfile::AnswerTexts Answers = {U"а1", U"а2", U"а3", U"а4"};

// Taken over the stored form of the line, the same string that Write hands on for the file.
QString Digest(const std::string& storedLine) {
    return QString::fromLatin1(journal::LineDigest(storedLine));
}

// The recorder keeps each call as one line of text, so comparing the whole list checks the order
// of the calls and that there were no others.
class QuizSessionJournalTest : public ::testing::Test {
  protected:
    void SetUp() override { session->InitSession(); }

    QString Write(const std::vector<std::string>& lines,
                  const QString& name = QStringLiteral("тест.kvt")) {
        const QString path = QDir(folder.path()).filePath(name);
        WriteTestFile(path, lines);
        return path;
    }

    // The dialog's answer is queued first, since OpenTest asks for it before it returns.
    void Open(const std::optional<QString>& answer) {
        view.dialogAnswers.push_back(answer);
        session->OpenTest();
    }

    // Options count from 0 here and marks from 1 in the recorder: AnswerOption(1) is told as marks
    // 2.
    void AnswerOption(int option) {
        view.selectOption(option);
        session->SubmitAnswer();
    }

    QTemporaryDir folder;
    FakeQuizView view;
    FakeRecorder recorder;
    // A pointer, so that a test can end the session with reset() and still read the recorder. It
    // is declared after view and recorder, which it is built on, and so is destroyed before them.
    std::unique_ptr<QuizSession> session =
        std::make_unique<QuizSession>(view, QStringLiteral(","), recorder);

    const std::string single1 = StoredQuestion(false, U"Первый", Answers, U"2");
    const std::string multi13 = StoredQuestion(true, U"Второй", Answers, U"13");
    const std::string single3 = StoredQuestion(false, U"Третий", Answers, U"3");
};

TEST_F(QuizSessionJournalTest, EachGradingIsToldWithItsLineKeyAndMarks) {
    // Empty lines count in the line numbers.
    const QString path = Write({single1, "", multi13, "", "", single3});
    Open(path);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("begin ") + path});

    // Submitting without an option is no answer.
    session->SubmitAnswer();
    EXPECT_EQ(recorder.calls.size(), 1);

    AnswerOption(1);
    view.checks = {1, 1, 0, 0};
    session->SubmitAnswer();
    AnswerOption(2);
    const QStringList expected = {
        QStringLiteral("begin ") + path,
        QStringLiteral("graded 1 %1 key 2 marks 2 right").arg(Digest(single1)),
        QStringLiteral("graded 3 %1 key 13 marks 12 wrong").arg(Digest(multi13)),
        QStringLiteral("graded 6 %1 key 3 marks 3 right").arg(Digest(single3)),
        QStringLiteral("finished 2 1 66,66%"),
    };
    EXPECT_EQ(recorder.calls, expected);
    EXPECT_EQ(view.result(ResultBox::Share), QStringLiteral("66,66%"));

    // The attempt is over: leaving cuts nothing short.
    session->ExitRunner();
    session.reset();
    EXPECT_EQ(recorder.calls, expected);
}

// Key 7 names none of the four options, so it is told as an empty key and the answer is wrong. The
// empty key of a multi-answer question is matched by ticking nothing, and submitting with nothing
// ticked counts as an answer there, unlike a single-answer question without an option.
TEST_F(QuizSessionJournalTest, KeysThatNameNoOptionAndEmptyMultipleKeys) {
    const std::string noOption = StoredQuestion(false, U"Нет ключа", Answers, U"7");
    const std::string emptyKey = StoredQuestion(true, U"Ни одного", Answers, U"");
    const QString path = Write({noOption, emptyKey});
    Open(path);
    AnswerOption(3);
    view.checks = {};
    session->SubmitAnswer();
    EXPECT_EQ(recorder.calls.mid(1),
              (QStringList{QStringLiteral("graded 1 %1 key  marks 4 wrong").arg(Digest(noOption)),
                           QStringLiteral("graded 2 %1 key  marks  right").arg(Digest(emptyKey)),
                           QStringLiteral("finished 1 1 50%")}));
}

TEST_F(QuizSessionJournalTest, AFailedOpenTellsNothing) {
    WriteRawFile(QDir(folder.path()).filePath(QStringLiteral("пусто.kvt")), "");
    WriteRawFile(QDir(folder.path()).filePath(QStringLiteral("буква.kvt")), "x\r\n");
    // No answer, an empty path, a missing file, an empty file and a file whose first line is no
    // question, all in one session: none of them may leave a begin behind.
    for (const std::optional<QString>& answer :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(QDir(folder.path()).filePath(QStringLiteral("нет.kvt"))),
          std::optional<QString>(QDir(folder.path()).filePath(QStringLiteral("пусто.kvt"))),
          std::optional<QString>(QDir(folder.path()).filePath(QStringLiteral("буква.kvt")))}) {
        Open(answer);
    }
    EXPECT_TRUE(recorder.calls.isEmpty()) << recorder.calls.join(u'\n').toStdString();
    // With no attempt begun, the session's end has nothing to cut short.
    session.reset();
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(QuizSessionJournalTest, ASecondOpenCutsTheRunningAttemptShort) {
    const QString first = Write({single1, single3}, QStringLiteral("первый.kvt"));
    const QString second = Write({single3}, QStringLiteral("второй.kvt"));
    Open(first);
    AnswerOption(1);
    // A second open that fails leaves the attempt running.
    Open(QDir(folder.path()).filePath(QStringLiteral("нет.kvt")));
    Open(second);
    AnswerOption(0);
    // After the results a new open starts a new attempt, with nothing cut.
    Open(first);
    // The failed open leaves no trace between the first grading and the cut, and the cut is told
    // before the next begin. The last attempt is still running at this point, so the list ends
    // with its begin; the session is destroyed only after the comparison.
    EXPECT_EQ(recorder.calls,
              (QStringList{QStringLiteral("begin ") + first,
                           QStringLiteral("graded 1 %1 key 2 marks 2 right").arg(Digest(single1)),
                           QStringLiteral("cut-short"), QStringLiteral("begin ") + second,
                           QStringLiteral("graded 1 %1 key 3 marks 1 wrong").arg(Digest(single3)),
                           QStringLiteral("finished 0 1 0%"), QStringLiteral("begin ") + first}));
}

TEST_F(QuizSessionJournalTest, LeavingCutsTheRunningAttemptShortOnce) {
    const QString path = Write({single1, single3});
    Open(path);
    session->ExitRunner();
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("cut-short"));
    // ExitRunner has told the cut already, so the destructor must not tell it again.
    session.reset();
    EXPECT_EQ(recorder.calls,
              (QStringList{QStringLiteral("begin ") + path, QStringLiteral("cut-short")}));
}

// A logout, a shutdown or SIGTERM: the attempt ends at once, with the window
// left as it is until the program ends.
TEST_F(QuizSessionJournalTest, TheProgramsEndCutsTheRunningAttemptShortOnce) {
    const QString path = Write({single1, single3});
    Open(path);
    AnswerOption(1);
    session->ProgramEnding();
    EXPECT_FALSE(view.closed);
    // A repeated call and then the destructor: both find the attempt already ended.
    session->ProgramEnding();
    session.reset();
    EXPECT_EQ(recorder.calls,
              (QStringList{QStringLiteral("begin ") + path,
                           QStringLiteral("graded 1 %1 key 2 marks 2 right").arg(Digest(single1)),
                           QStringLiteral("cut-short")}));
}

TEST_F(QuizSessionJournalTest, ClosingTheWindowCutsTheRunningAttemptShort) {
    const QString path = Write({single1, single3});
    Open(path);
    AnswerOption(1);
    // The window closed by other means: the program ends and the session
    // with it.
    session.reset();
    // The three calls are begin, graded and cut-short; here the destructor alone tells the cut.
    EXPECT_EQ(recorder.calls.size(), 3);
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("cut-short"));
}

}  // namespace
}  // namespace examdesk
