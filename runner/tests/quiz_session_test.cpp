/*
 * Runs a quiz session against a fake view and real files in a temporary folder, and checks what a
 * candidate would see. A test writes its questions to a file, queues the file's name as the
 * dialog's answer and opens it, then sets marks on the view and submits them one question at a
 * time. The view holds the texts, marks and visibility between steps, so it is both the input of
 * the next submission and the thing checked. Three helpers describe the display states: no test, a
 * question, the results. The fixture is built anew for each test, so nothing carries over between
 * tests.
 */
#include "runner/quiz_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "runner/test_support/fake_quiz_view.h"
#include "runner/test_support/test_files.h"

namespace examdesk {
namespace {

using testing::FakeQuizView;
using testing::StoredLine;
using testing::StoredQuestion;
using testing::WithByteAt;
using testing::WriteRawFile;
using testing::WriteTestFile;

// Compared in full with the message the session shows, so a change of wording there has to be made
// here too.
const QString NoOptionMessage = QStringLiteral("Вы не выбрали вариант ответа. Выберете его.");

// One single-answer question whose correct answer is `key`.
std::string SingleQuestion(std::u32string_view question, char32_t key) {
    return StoredQuestion(false, question, {U"а1", U"а2", U"а3", U"а4"}, std::u32string(1, key));
}

// The candidate's marks: an option (or none) and the four check boxes.
struct Marks {
    // Counted from 0, while keys count from 1: key 2 is matched by option 1. The value -1 stands
    // for no option.
    int option = -1;
    // 1 is a ticked box and 0 an empty one; index 0 is the box that key digit 1 names.
    std::array<int, MarkCount> checks{};
};

// The session works on the view it is given, so the view is declared before it and outlives it.
class QuizSessionTest : public ::testing::Test {
  protected:
    // InitSession has to come before a test is opened. A failed ASSERT here makes the framework
    // skip the test body.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        session.InitSession();
    }

    QString PathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Returns the full path, ready for Open. A test that needs two files gives each its own name,
    // so that both exist side by side.
    QString WriteTest(const std::vector<std::string>& lines,
                      const QString& name = QStringLiteral("тест.kvt")) {
        const QString path = PathOf(name);
        WriteTestFile(path, lines);
        return path;
    }

    // The answer is queued first because the dialog is answered inside OpenTest. nullopt is a
    // cancelled dialog; an empty string is a name that was given but is empty, which is a
    // different case.
    void Open(const std::optional<QString>& answer) {
        view.dialogAnswers.push_back(answer);
        session.OpenTest();
    }

    // A negative option leaves the view's current selection as it is rather than clearing it,
    // whereas the check boxes are overwritten on every call.
    void Answer(const Marks& marks) {
        if (marks.option >= 0) view.selectOption(marks.option);
        view.checks = marks.checks;
        session.SubmitAnswer();
    }

    // The display state with a question on screen, of the given kind.
    void ExpectQuestionShown(bool multiple) const {
        // Besides visibility this demands that no mark is set, so call it straight after a
        // question appears and before marking anything. Both kinds of mark are checked, also the
        // hidden kind, so leftovers from the previous question are caught.
        for (int k = 0; k < BoxCount; ++k) EXPECT_TRUE(view.boxVisible[k]) << k;
        for (int k = 0; k < MarkCount; ++k) {
            EXPECT_EQ(view.optionVisible[k], !multiple) << k;
            EXPECT_EQ(view.checkVisible[k], multiple) << k;
            EXPECT_FALSE(view.optionSelected[k]) << k;
            EXPECT_EQ(view.checks[k], 0) << k;
        }
        EXPECT_TRUE(view.submitVisible);
        for (bool shown : view.resultVisible) EXPECT_FALSE(shown);
    }

    // Also requires the test to be closed, which happens when the last question is answered. The
    // share is only checked for being visible; its text is covered by ResultsTest.
    void ExpectResultsShown(std::int64_t right, std::int64_t wrong) const {
        for (bool shown : view.boxVisible) EXPECT_FALSE(shown);
        for (bool shown : view.optionVisible) EXPECT_FALSE(shown);
        for (bool shown : view.checkVisible) EXPECT_FALSE(shown);
        EXPECT_FALSE(view.submitVisible);
        for (bool shown : view.resultVisible) EXPECT_TRUE(shown);
        EXPECT_EQ(view.result(ResultBox::RightCount),
                  QString::number(right) + QStringLiteral(" правильных ответов"));
        EXPECT_EQ(view.result(ResultBox::WrongCount),
                  QString::number(wrong) + QStringLiteral(" неправильных ответов"));
        EXPECT_FALSE(session.testOpen());
    }

    // Neither a question nor results: the state after InitSession, which a cancelled or failed
    // opening must keep if nothing was open.
    void ExpectNoTestShown() const {
        for (bool shown : view.boxVisible) EXPECT_FALSE(shown);
        for (bool shown : view.optionVisible) EXPECT_FALSE(shown);
        for (bool shown : view.checkVisible) EXPECT_FALSE(shown);
        EXPECT_FALSE(view.submitVisible);
        for (bool shown : view.resultVisible) EXPECT_FALSE(shown);
    }

    QTemporaryDir folder;
    FakeQuizView view;
    // The second argument is the decimal separator used in the share of right answers.
    QuizSession session{view, QStringLiteral(",")};
};

// SetUp has already called InitSession, so the body only inspects its outcome.
TEST_F(QuizSessionTest, InitSessionLeavesOnlyTheMenu) {
    ExpectNoTestShown();
    for (int k = 0; k < BoxCount; ++k) {
        EXPECT_TRUE(view.boxTexts[k].isEmpty()) << k;
        EXPECT_TRUE(view.boxReadOnly[k]) << k;
    }
    for (const QString& caption : view.optionCaptions) EXPECT_TRUE(caption.isEmpty());
    EXPECT_EQ(view.submitCaption, QStringLiteral("Следующий вопрос"));
    EXPECT_EQ(view.filter, QStringLiteral("Файлы тестирований (*.kvt)|*.kvt"));
    EXPECT_EQ(view.dialogs, 0);
}

// Marks are set before opening so that the check for no marks proves that opening clears them. The
// line break inside the question must come back as text and not split the stored line in two. Box
// 0 is the question and boxes 1 to 4 the answers, so box 3 holds the third answer.
TEST_F(QuizSessionTest, OpeningShowsTheFirstQuestionWithNoMarks) {
    view.selectOption(2);
    view.checks = {1, 1, 0, 1};
    Open(WriteTest(
        {StoredQuestion(false, U"Сколько?\r\nДве строки", {U"1", U"2", U"три", U"4"}, U"3"),
         SingleQuestion(U"Второй", U'1')}));
    ExpectQuestionShown(false);
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Сколько?\r\nДве строки"));
    EXPECT_EQ(view.boxTexts[3], QStringLiteral("три"));
    EXPECT_EQ(view.submitCaption, QStringLiteral("Следующий вопрос"));
    EXPECT_TRUE(session.testOpen());
}

// The plain field is a whole line before scrambling: a mode digit, the question, four answers and
// the key, separated by asterisks. "0Q*a*b*c*d*2*" is a single-answer question Q with answers a to
// d and key 2.
struct GradingCase {
    const char* name;
    std::u32string plain;
    Marks marks;
    bool multiple;
    bool right;
};

class GradingTest : public QuizSessionTest, public ::testing::WithParamInterface<GradingCase> {};

// The file has one question, so a single submission leads straight to the results and the grade
// shows as counts of 1 and 0.
TEST_P(GradingTest, GradesTheMarksAgainstTheKey) {
    const GradingCase& c = GetParam();
    Open(WriteTest({StoredLine(c.plain)}));
    ExpectQuestionShown(c.multiple);
    EXPECT_EQ(session.multiAnswer(), c.multiple);
    Answer(c.marks);
    EXPECT_TRUE(view.messages.empty());
    ExpectResultsShown(c.right ? 1 : 0, c.right ? 0 : 1);
}

// For a single answer the first key character decides: key 23 accepts option 1 and not option 2,
// and a key naming no option is never right. For multiple answers the ticked boxes must equal the
// set of boxes the key names: 13 needs boxes 1 and 3 and nothing else, digit order is irrelevant,
// and the 5 in 15 names no box and is ignored. An empty key is right with nothing ticked. A
// separator inside the key does not end it, so "1*3" still names both boxes.
INSTANTIATE_TEST_SUITE_P(
    Keys, GradingTest,
    ::testing::Values(
        GradingCase{"SingleRight", U"0Q*a*b*c*d*2*", {1, {}}, false, true},
        GradingCase{"SingleWrong", U"0Q*a*b*c*d*2*", {0, {}}, false, false},
        GradingCase{"EmptyKeyNoneTicked", U"1Q*a*b*c*d**", {-1, {0, 0, 0, 0}}, true, true},
        GradingCase{"EmptyKeyOneTicked", U"1Q*a*b*c*d**", {-1, {0, 0, 1, 0}}, true, false},
        GradingCase{"Key13AllTicked", U"1Q*a*b*c*d*13*", {-1, {1, 1, 1, 1}}, true, false},
        GradingCase{"Key13BoxOneAlone", U"1Q*a*b*c*d*13*", {-1, {1, 0, 0, 0}}, true, false},
        GradingCase{"Key13Exactly", U"1Q*a*b*c*d*13*", {-1, {1, 0, 1, 0}}, true, true},
        GradingCase{"Key4321AllTicked", U"1Q*a*b*c*d*4321*", {-1, {1, 1, 1, 1}}, true, true},
        GradingCase{"Key15BoxOneAlone", U"1Q*a*b*c*d*15*", {-1, {1, 0, 0, 0}}, true, true},
        GradingCase{"DigitsAfterLastSeparator", U"1Q*a*b*c*d*1*3", {-1, {1, 0, 1, 0}}, true, true},
        GradingCase{"ModeSevenIsMultiple", U"7Q*a*b*c*d*2*", {-1, {0, 1, 0, 0}}, true, true},
        GradingCase{"SingleKey23FirstDigitCounts", U"0Q*a*b*c*d*23*", {1, {}}, false, true},
        GradingCase{"SingleKey23SecondDigitIgnored", U"0Q*a*b*c*d*23*", {2, {}}, false, false},
        GradingCase{"SingleKeyZeroNamesNoOption", U"0Q*a*b*c*d*0*", {0, {}}, false, false},
        GradingCase{"SingleKeyNineNamesNoOption", U"0Q*a*b*c*d*9*", {3, {}}, false, false},
        GradingCase{"SingleKeyLetterNamesNoOption", U"0Q*a*b*c*d*x*", {0, {}}, false, false},
        GradingCase{"SingleWithoutKey", U"0Q*a*b*c", {0, {}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The refused submission must neither count nor move on: both counts stay 0 and the same question
// remains. The second submission, option 3 for key 4, is graded without another message.
TEST_F(QuizSessionTest, SingleAnswerWithoutSelectionIsRefusedThenGraded) {
    Open(WriteTest({SingleQuestion(U"Q", U'4')}));
    session.SubmitAnswer();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, NoOptionMessage);
    EXPECT_TRUE(view.messages[0].title.isEmpty());
    EXPECT_EQ(session.rightCount() + session.wrongCount(), 0);
    ExpectQuestionShown(false);
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Q"));

    Answer({3, {}});
    EXPECT_EQ(view.messages.size(), 1u);
    ExpectResultsShown(1, 0);
}

// Unlike a missing option, an empty set of ticks is accepted and graded. Here the key names box 2,
// so it is wrong.
TEST_F(QuizSessionTest, MultipleAnswerWithNothingTickedIsAnAnswer) {
    Open(WriteTest({StoredLine(U"1Q*a*b*c*d*2*")}));
    session.SubmitAnswer();
    EXPECT_TRUE(view.messages.empty());
    ExpectResultsShown(0, 1);
}

struct ResultsCase {
    int right;
    int wrong;
    const char* share;
};

// A test of right + wrong questions with key 1, answered right first.
class ResultsTest : public QuizSessionTest, public ::testing::WithParamInterface<ResultsCase> {};

// Every key is 1, so option 0 is right and option 1 wrong.
TEST_P(ResultsTest, ShowsTheCountsAndTheTruncatedShare) {
    const ResultsCase& c = GetParam();
    const int total = c.right + c.wrong;
    Open(WriteTest(
        std::vector<std::string>(static_cast<std::size_t>(total), SingleQuestion(U"Q", U'1'))));
    for (int i = 0; i < total; ++i) {
        // Stops at once if the test ended early, since submitting without an open test does
        // nothing.
        ASSERT_TRUE(session.testOpen()) << i;
        Answer({i < c.right ? 0 : 1, {}});
    }
    ExpectResultsShown(c.right, c.wrong);
    EXPECT_EQ(view.result(ResultBox::Share), QString::fromUtf8(c.share));
}

// The number is cut to five characters, separator included, and not rounded. 2 of 3 is 66.666...,
// shown as 66,66; 1 of 12 is 8.333..., shown as 8,333; 1 of 40000 is 0.0025, shown as 0,002.
// Shorter values get no padding, and whole ones no separator.
INSTANTIATE_TEST_SUITE_P(CommaLocale, ResultsTest,
                         ::testing::Values(ResultsCase{2, 1, "66,66%"}, ResultsCase{1, 6, "14,28%"},
                                           ResultsCase{1, 11, "8,333%"}, ResultsCase{3, 5, "37,5%"},
                                           ResultsCase{4, 0, "100%"}, ResultsCase{0, 4, "0%"},
                                           ResultsCase{1, 39999, "0,002%"}));

// Builds its own session because the fixture's is fixed to a comma, and so has to call InitSession
// itself.
TEST(QuizSessionLocaleTest, ShareUsesTheLocalesDecimalSeparator) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("t.kvt"));
    WriteTestFile(path, std::vector<std::string>(3, SingleQuestion(U"Q", U'1')));
    FakeQuizView view;
    QuizSession session(view, QStringLiteral("."));
    session.InitSession();
    view.dialogAnswers.push_back(path);
    session.OpenTest();
    for (int option : {0, 0, 1}) {
        view.selectOption(option);
        session.SubmitAnswer();
    }
    EXPECT_EQ(view.result(ResultBox::Share), QStringLiteral("66.66%"));
}

// The first test ends with one wrong answer. Were that count kept, the second would end with 2 and
// 1 instead of 2 and 0. The old share text must be emptied too, not just hidden.
TEST_F(QuizSessionTest, OpeningAfterTheResultsStartsFromZero) {
    Open(WriteTest({SingleQuestion(U"Первый тест", U'1')}, QStringLiteral("a.kvt")));
    Answer({1, {}});
    ExpectResultsShown(0, 1);

    Open(WriteTest({StoredLine(U"1Второй тест*a*b*c*d*4*"), SingleQuestion(U"Q2", U'2')},
                   QStringLiteral("b.kvt")));
    ExpectQuestionShown(true);
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Второй тест"));
    EXPECT_TRUE(view.result(ResultBox::Share).isEmpty());
    EXPECT_EQ(session.rightCount() + session.wrongCount(), 0);

    Answer({-1, {0, 0, 0, 1}});
    ExpectQuestionShown(false);
    Answer({1, {}});
    ExpectResultsShown(2, 0);
}

// The answer given in the dropped test is wrong on purpose: if its count survived, the results
// would show a wrong answer beside the right one.
TEST_F(QuizSessionTest, OpeningDuringATestDropsIt) {
    Open(WriteTest({SingleQuestion(U"A1", U'1'), SingleQuestion(U"A2", U'1')},
                   QStringLiteral("a.kvt")));
    Answer({2, {}});
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("A2"));

    Open(WriteTest({SingleQuestion(U"B1", U'3')}, QStringLiteral("b.kvt")));
    ExpectQuestionShown(false);
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("B1"));
    Answer({2, {}});
    ExpectResultsShown(1, 0);
}

// Cancels once with nothing open and once in the middle of a test, where the question, the count
// and even the option already selected must stay.
TEST_F(QuizSessionTest, CancelledDialogChangesNothing) {
    Open(std::nullopt);
    ExpectNoTestShown();

    Open(WriteTest({SingleQuestion(U"A1", U'1'), SingleQuestion(U"A2", U'1')}));
    Answer({0, {}});
    view.selectOption(3);
    Open(std::nullopt);
    // Two cancelled dialogs and one that opened the file.
    EXPECT_EQ(view.dialogs, 3);
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("A2"));
    EXPECT_TRUE(view.optionSelected[3]);
    Answer({0, {}});
    ExpectResultsShown(2, 0);
}

// Names of files that cannot be opened or whose first question cannot be
// loaded, written into the test's folder.
std::vector<QString> BadFileNames(const QTemporaryDir& folder) {
    const std::string good = SingleQuestion(U"Q", U'1');
    // The file with a non-digit mode has a good question on its second line, so it shows that a
    // bad mode on the first question refuses the whole file instead of moving on to the next line.
    const std::pair<const char*, std::string> contents[] = {
        {"empty", ""},
        {"only_line_breaks", "\r\n\n\r\n"},
        {"mode_not_a_digit", StoredLine(U"xQ*a*b*c*d*1*") + "\r\n" + good + "\r\n"},
        {"mode_unscramblable", WithByteAt(good, 0, '\xFC') + "\r\n"},
        {"text_unscramblable", WithByteAt(good, 2, '\xFF') + "\r\n"},
    };
    const QDir dir(folder.path());
    std::vector<QString> names = {QString(), dir.filePath(QStringLiteral("missing.kvt")),
                                  folder.path()};  // no name, no file, a folder
    for (const auto& [name, bytes] : contents) {
        names.push_back(dir.filePath(QString::fromLatin1(name) + QStringLiteral(".kvt")));
        WriteRawFile(names.back(), bytes);
    }
    return names;
}

// All the names are tried in one session, so a failed opening must not leave anything behind that
// shows up at the next.
TEST_F(QuizSessionTest, FailedOpeningLeavesAnEmptyWindowEmpty) {
    for (const QString& name : BadFileNames(folder)) {
        Open(name);
        ExpectNoTestShown();
        EXPECT_FALSE(session.testOpen()) << name.toStdString();
    }
}

// The new file has to be read far enough to load its first question before anything of the running
// test is given up.
TEST_F(QuizSessionTest, FailedOpeningLeavesARunningTestUntouched) {
    Open(WriteTest({SingleQuestion(U"A1", U'1'), StoredLine(U"1A2*a*b*c*d*2*")}));
    Answer({0, {}});  // right; the multiple-answer question A2 is on screen
    view.checks = {0, 1, 0, 0};
    for (const QString& name : BadFileNames(folder)) {
        Open(name);
        EXPECT_TRUE(session.testOpen()) << name.toStdString();
        EXPECT_EQ(view.boxTexts[0], QStringLiteral("A2"));
        EXPECT_EQ(session.rightCount(), 1);
    }
    for (int k = 0; k < MarkCount; ++k) EXPECT_TRUE(view.checkVisible[k]);
    EXPECT_EQ(view.checks[1], 1);
    // Submits without setting marks again: the tick on box 2 made before the failed openings must
    // still be there to match key 2.
    session.SubmitAnswer();
    ExpectResultsShown(2, 0);
}

// Empty lines stand before, between and after the questions. The trailing ones matter as well:
// after Q2 the results must come at once, not an empty question.
TEST_F(QuizSessionTest, EmptyLinesAreNotQuestions) {
    // Bare LF line breaks too: the file may have passed through other tools.
    const QString path = PathOf(QStringLiteral("gaps.kvt"));
    std::string bytes = "\r\n\n";
    bytes += SingleQuestion(U"Q1", U'1') + "\n\r\n\n";
    bytes += SingleQuestion(U"Q2", U'2') + "\r\n\r\n\r\n";
    WriteRawFile(path, bytes);
    Open(path);
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Q1"));
    Answer({0, {}});
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Q2"));
    ExpectQuestionShown(false);
    Answer({1, {}});
    ExpectResultsShown(2, 0);
}

// Damaged copies of Q2 stand before and after the intact one. They are skipped without being
// counted, so two submissions finish the test. The damaged last line must lead to the results just
// as the end of the file does.
TEST_F(QuizSessionTest, LaterLinesThatCannotBeLoadedArePassedOver) {
    const std::string q2 = SingleQuestion(U"Q2", U'2');
    Open(WriteTest({SingleQuestion(U"Q1", U'1'), WithByteAt(q2, 0, '\xFD'),
                    WithByteAt(q2, 4, '\xFE'), q2, WithByteAt(q2, 3, '\xFF')}));
    Answer({0, {}});
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Q2"));
    EXPECT_EQ(view.boxTexts[2], QStringLiteral("а2"));
    Answer({1, {}});
    ExpectResultsShown(2, 0);
}

// The same mode on the first line refuses the file, but here the question is asked as a
// single-answer one. It follows a multiple-answer question, so a mode carried over would show.
TEST_F(QuizSessionTest, NonDigitModeOnALaterLineGivesASingleAnswerQuestion) {
    Open(WriteTest({StoredLine(U"1Q1*a*b*c*d*1*"), StoredLine(U"xQ2*a*b*c*d*3*")}));
    Answer({-1, {1, 0, 0, 0}});
    ExpectQuestionShown(false);
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Q2"));
    Answer({2, {}});
    ExpectResultsShown(2, 0);
}

// Option 1 is given both times. It matches key 2 of the first question; if that key were still in
// force, the second answer would count as right as well.
TEST_F(QuizSessionTest, QuestionWithoutKeyDoesNotInheritTheEarlierKey) {
    Open(WriteTest({SingleQuestion(U"Q1", U'2'), StoredLine(U"0Q2*a*b*c*d")}));
    Answer({1, {}});
    Answer({1, {}});
    ExpectResultsShown(1, 1);
}

TEST_F(QuizSessionTest, QuestionsAlternateBetweenTheTwoKinds) {
    Open(WriteTest({StoredLine(U"0Q1*a*b*c*d*1*"), StoredLine(U"1Q2*a*b*c*d*1*"),
                    StoredLine(U"0Q3*a*b*c*d*1*")}));
    for (bool multiple : {false, true, false}) {
        ExpectQuestionShown(multiple);
        // Sets option 0 and box 1 together, which is right for key 1 in either kind, so the loop
        // needs no case for the kind. The check at the top of the next round then shows that both
        // were cleared.
        Answer({0, {1, 0, 0, 0}});
    }
    ExpectResultsShown(3, 0);
}

// Without an open test not even the message about a missing option may appear.
TEST_F(QuizSessionTest, SubmitWithoutATestDoesNothing) {
    session.SubmitAnswer();
    EXPECT_TRUE(view.messages.empty());
    ExpectNoTestShown();
}

// Exits while a question is still unanswered.
TEST_F(QuizSessionTest, ExitClosesTheWindow) {
    Open(WriteTest({SingleQuestion(U"Q", U'1')}));
    session.ExitRunner();
    EXPECT_TRUE(view.closed);
}

}  // namespace
}  // namespace examdesk
