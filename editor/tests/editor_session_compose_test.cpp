// Composing questions: answer modes, marks, validation and commits to the
// staging file.

#include <QStringList>

#include "editor/test_support/editor_session_support.h"

namespace examforge::testing {
namespace {

// Drives a session the way the window would: texts and marks go in, a commit runs, and the outcome
// is read back from the view and from the records in the staging file. ComposeTest starts a
// session before each test, and RefusalTest builds on it with a table of questions that must be
// turned down. Texts, marks and mode persist between calls, and a commit clears them while a
// refusal leaves them. A test that loops therefore depends on the state its previous round left
// behind.
const QString StarInText = QStringLiteral("Вопрос и ответы не могут содержать символ «*».");
const QString Unstorable =
    QStringLiteral("Вопрос или ответы содержат символ, который нельзя сохранить в файле теста.");

class ComposeTest : public SessionTest {
  protected:
    void SetUp() override { Start(Places()); }
};

TEST_F(ComposeTest, StartsInComposingModeWithAnEmptyStagingFileInTheProgramFolder) {
    ExpectFreshWindow();
    EXPECT_EQ(session->stagingFilePath(), QDir(ProgramFolder()).filePath("ASD.txt"));
}

TEST_F(ComposeTest, CommitsASingleAnswerQuestionAndClearsTheWindow) {
    Compose(1, {2});
    session->CommitQuestion();
    EXPECT_EQ(StagingRecords(), std::vector{PlainRecord(false, TextsOf(1), "2")});
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(Shown(), QuestionTexts{});
    ExpectNoMarks();
}

// The refusal is tried first with the flag cleared by hand. After a successful commit the flag
// would already be true and could not show which call had set it.
TEST_F(ComposeTest, ACommitPutsTheFocusInTheEmptiedQuestionBoxARefusalLeavesIt) {
    view.questionBoxFocused = false;  // on the button clicked
    session->CommitQuestion();        // nothing typed: refused
    EXPECT_FALSE(view.questionBoxFocused);
    Compose(1, {2});
    session->CommitQuestion();
    EXPECT_TRUE(view.questionBoxFocused);
}

// The boxes are ticked as 4, then 2, yet the record holds "24", so the key follows box order, not
// click order. A multiple-answer question with no box ticked is also accepted and gets an empty
// key.
TEST_F(ComposeTest, CommitsTickedBoxesInAscendingOrderAndReturnsToSingleAnswerMode) {
    Compose(1, {4, 2}, true);
    session->CommitQuestion();
    Compose(2, {}, true);
    session->CommitQuestion();
    EXPECT_EQ(StagingRecords(), (std::vector{PlainRecord(true, TextsOf(1), "24"),
                                             PlainRecord(true, TextsOf(2), "")}));
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(Shown(), QuestionTexts{});
    ExpectNoMarks();
}

// Switching modes hides marks without clearing them. MarkAnswer counts from 1 and the view's
// arrays from 0, so answer 3 is optionSelected[2] and box 1 is checks[0].
TEST_F(ComposeTest, ModeButtonsSwapTheMarksShownAndKeepTheirValues) {
    session->MarkAnswer(3);
    session->SetMultipleMode();
    session->MarkAnswer(1);
    EXPECT_TRUE(session->multiAnswer());
    for (int k = 0; k < MarkCount; ++k) {
        EXPECT_FALSE(view.optionVisible[k]);
        EXPECT_TRUE(view.checkVisible[k]);
    }
    session->SetSingleMode();
    EXPECT_FALSE(session->multiAnswer());
    for (int k = 0; k < MarkCount; ++k) {
        EXPECT_TRUE(view.optionVisible[k]);
        EXPECT_FALSE(view.checkVisible[k]);
    }
    EXPECT_TRUE(view.optionSelected[2]);
    EXPECT_EQ(view.checks[0], 1);
}

// Option 3 selected and box 1 ticked: only the marks of the mode in force count.
TEST_F(ComposeTest, OnlyTheMarksOfTheCurrentModeCount) {
    // The multiple-answer round comes first and relies on its commit to restore single-answer
    // mode. Otherwise MarkAnswer(3) in the second round would tick a box instead of selecting an
    // option.
    for (const bool multiAnswer : {true, false}) {
        Type(TextsOf(1));
        session->MarkAnswer(3);
        session->SetMultipleMode();
        session->MarkAnswer(1);
        if (!multiAnswer) session->SetSingleMode();
        session->CommitQuestion();
    }
    EXPECT_EQ(StagingRecords(), (std::vector{PlainRecord(true, TextsOf(1), "1"),
                                             PlainRecord(false, TextsOf(1), "3")}));
}

TEST_F(ComposeTest, MarkAnswerTogglesABoxOrSelectsOneOption) {
    session->SetMultipleMode();
    session->MarkAnswer(2);
    EXPECT_EQ(view.checks[1], 1);
    session->MarkAnswer(2);
    EXPECT_EQ(view.checks[1], 0);

    session->SetSingleMode();
    session->MarkAnswer(1);
    session->MarkAnswer(2);
    EXPECT_EQ(view.optionSelected, (std::array<bool, MarkCount>{false, true, false, false}));
    EXPECT_EQ(view.checks, (std::array<int, MarkCount>{}));
}

// One question that must be refused. The mode is set before the marks are made, so the 1-based
// marks land on boxes or options according to multiAnswer.
struct Refusal {
    const char* name;
    QuestionTexts texts;
    bool multiAnswer;
    std::vector<int> marks;
    QString message;
};

void PrintTo(const Refusal& value, std::ostream* out) { *out << value.name; }

class RefusalTest : public ComposeTest, public ::testing::WithParamInterface<Refusal> {};

// Each refused attempt shows one message, the first fault's, and changes
// nothing: no dialog, no line, the question and its marks stay.
TEST_P(RefusalTest, ShowsOneMessageAndChangesNothing) {
    const Refusal& refusal = GetParam();
    // One good question is committed first, so that a refusal that emptied or rewrote the staging
    // file would show as a difference from its single record.
    Compose(9, {1});
    session->CommitQuestion();
    const std::vector<QString> before = StagingRecords();
    ASSERT_EQ(before.size(), 1u);

    using Operation = void (EditorSession::*)();
    for (const Operation operation : {&EditorSession::CommitQuestion, &EditorSession::FinishTest}) {
        Type(refusal.texts);
        if (refusal.multiAnswer) session->SetMultipleMode();
        for (int mark : refusal.marks) session->MarkAnswer(mark);
        // These are copies, taken after marking, because the refusal must leave the view's own
        // arrays equal to them.
        const auto options = view.optionSelected;
        const auto checks = view.checks;
        view.messages.clear();
        // A usable file name is queued although no dialog may open. If FinishTest asked before
        // validating, it would get this answer and raise saveDialogs.
        Answer({PathOf("target.kvt")});

        (session.get()->*operation)();

        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].text, refusal.message);
        EXPECT_EQ(view.messages[0].title, QStringLiteral("Ошибка!"));
        EXPECT_EQ(view.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(view.saveDialogs, 0);
        EXPECT_EQ(StagingRecords(), before);
        EXPECT_EQ(Shown(), refusal.texts);
        EXPECT_EQ(view.optionSelected, options);
        EXPECT_EQ(view.checks, checks);
        EXPECT_EQ(session->multiAnswer(), refusal.multiAnswer);
        // The refusal kept everything, so the next operation needs a clean start: the unused
        // answer goes, and so do the marks. A box left ticked would be toggled off by the same
        // MarkAnswer call.
        view.dialogAnswers.clear();
        view.optionSelected.fill(false);
        view.checks.fill(0);
        session->SetSingleMode();
    }
}

// Box 0 is the question and boxes 1 to 4 are the answers. The texts are taken by value, so calls
// can be nested to put faults in several boxes.
QuestionTexts With(int box, const QString& text, QuestionTexts texts = TextsOf(1)) {
    texts[box] = text;
    return texts;
}

// Rows with two faults fix the order of the checks: an empty text is reported before a star, and a
// star or an unstorable character before a missing option. Characters are stored 5 lower, so 15
// becomes 10 and 18 becomes 13, the line feed and carriage return that would break the record's
// line, while 1 and 4 have no stored value at all.
INSTANTIATE_TEST_SUITE_P(
    Validation, RefusalTest,
    ::testing::Values(
        Refusal{"EmptyAnswerNothingMarked", With(3, ""), false, {}, MissingText},
        Refusal{"EmptyQuestionMultiple", With(0, ""), true, {1}, MissingText},
        Refusal{"EmptyBeforeStar", With(2, "", With(1, "a*b")), false, {1}, MissingText},
        Refusal{"NoOption", TextsOf(1), false, {}, MissingOption},
        Refusal{"StarInQuestion", With(0, "*"), false, {1}, StarInText},
        Refusal{"StarBeforeNoOption", With(4, "a*"), false, {}, StarInText},
        Refusal{"StarInMultiple", With(2, "x * y"), true, {}, StarInText},
        Refusal{"CodeBelowOffset", With(1, QString(QChar(1))), false, {1}, Unstorable},
        Refusal{"StoredAsLineFeed", With(0, QString(QChar(15))), true, {}, Unstorable},
        Refusal{"StoredAsCarriageReturn", With(4, QString(QChar(18))), false, {2}, Unstorable},
        Refusal{"UnstorableBeforeNoOption", With(2, QString(QChar(4))), false, {}, Unstorable}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts go in exactly as typed: spaces, line breaks, characters outside the
// code page (stored as "?"), and texts of any length.
TEST_F(ComposeTest, StoresTextsAsTyped) {
    const QuestionTexts texts = {QStringLiteral(" "), QStringLiteral("строка 1\r\nстрока 2\r\n"),
                                 QStringLiteral("  пробелы  "), QStringLiteral("漢字 €"),
                                 QString(100000, u'Я')};
    Type(texts);
    session->MarkAnswer(4);
    session->CommitQuestion();
    QuestionTexts expected = texts;
    // The two characters outside the code page turn into one "?" each, while the euro sign, which
    // the code page has, survives.
    expected[3] = QStringLiteral("?? €");
    EXPECT_EQ(StagingRecords(), std::vector{PlainRecord(false, expected, "4")});
}

TEST_F(ComposeTest, TenCommitsGiveTenLinesInOrder) {
    std::vector<QString> expected;
    for (int n = 1; n <= 10; ++n) {
        // The mark cycles through 2, 3, 4, 1, so neighbouring records differ in their key as well
        // as in their texts.
        Compose(n, {n % 4 + 1});
        session->CommitQuestion();
        expected.push_back(PlainRecord(false, TextsOf(n), QString::number(n % 4 + 1)));
    }
    EXPECT_EQ(StagingRecords(), expected);
}

TEST_F(ComposeTest, ShuffleMovesTheAnswersAndTheMarksOfTheCurrentMode) {
    // Draws of 0.9, 0.6, 0.3 and 0 place the pool slots 3, 2, 1 and 0.
    session.reset();
    Start(Places(), {0.9, 0.6, 0.3, 0.0});
    Compose(1, {1, 2}, true);
    view.selectOption(3);  // a hidden mark that stays as it is
    session->ShuffleAnswers();
    const QuestionTexts texts = TextsOf(1);
    EXPECT_EQ(Shown(), (QuestionTexts{texts[0], texts[4], texts[3], texts[2], texts[1]}));
    // The answers end up reversed, so the ticks on boxes 1 and 2 follow their texts to boxes 4 and
    // 3. The hidden option stays at index 3; had it moved along, it would be at index 0.
    EXPECT_EQ(view.checks, (std::array<int, MarkCount>{0, 0, 1, 1}));
    EXPECT_EQ(view.optionSelected, (std::array<bool, MarkCount>{false, false, false, true}));
    EXPECT_TRUE(session->multiAnswer());
}

}  // namespace
}  // namespace examforge::testing
