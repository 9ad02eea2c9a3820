// Whole journeys through the editor window: a test composed, published and
// taken in the runner's session; a test opened, changed and published.
#include <QTextCursor>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/test_support/editor_window_fixture.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "testfile/line_io.h"
#include "testfile/record.h"

namespace examforge::testing {
namespace {

// A question as a test file holds it.
struct Question {
    bool multiple;
    QString question;
    // Needs exactly four entries: StoredLine and expectOnScreen index 0 to 3 without checking.
    QStringList answers;
    // Digits of the correct answers in ascending order, "24" for answers 2 and 4, without the
    // separator that closes the field in the file.
    QString correctDigits;
};

// The stored line of a question, composed and scrambled by the test-file library.
std::string StoredLine(const Question& q) {
    testfile::AnswerTexts answers;
    for (int n = 0; n < 4; ++n) answers[n] = q.answers[n].toStdU32String();
    const testfile::ScrambleResult stored = testfile::ScrambleRecord(testfile::ComposeRecord(
        q.multiple, q.question.toStdU32String(), answers, q.correctDigits.toStdU32String()));
    EXPECT_TRUE(stored.ok());
    return stored.stored;
}

// Serves both as the input for a test file to open and as the exact bytes expected of a published
// one. The last line gets its line break too.
QByteArray TestFileBytes(const std::vector<Question>& questions) {
    std::string bytes;
    for (const Question& q : questions) bytes += StoredLine(q) + std::string(testfile::LineBreak);
    return QByteArray::fromStdString(bytes);
}

// The questions of a test file, read back line by line and walked field by
// field. The CorrectField is given without its closing separator.
std::vector<Question> ReadTestFile(const QString& path) {
    // The test paths hold Cyrillic names. Passing UTF-16 lets the path convert to the platform's
    // own encoding, where a narrow string could be misread.
    std::ifstream in(std::filesystem::path(path.toStdU16String()), std::ios::binary);
    EXPECT_TRUE(in.good()) << path.toStdString();
    testfile::LineReader reader(in);
    std::vector<Question> questions;
    std::string line;
    while (reader.ReadLine(line)) {
        // The mode is the record's first character and is taken before the fields are walked with
        // Next().
        testfile::RecordCursor cursor(line);
        const std::optional<char32_t> mode = cursor.Mode();
        // An empty optional equals neither digit, so an unreadable mode fails here as well.
        EXPECT_TRUE(mode == U'0' || mode == U'1');
        std::array<std::u32string, 6> fields;
        // The loop ends at the first step that yields no character, whatever the cause. The checks
        // after it therefore make sure that the walk got to the last field and its closing
        // separator.
        for (auto step = cursor.Next(); step.status == testfile::RecordCursor::Status::Character;
             step = cursor.Next()) {
            fields[step.field] += step.character;
        }
        EXPECT_EQ(cursor.fieldNo(), 5);
        EXPECT_TRUE(fields[5].ends_with(U'*'));
        // The EXPECT above does not stop the test, and pop_back on an empty string is undefined.
        if (!fields[5].empty()) fields[5].pop_back();
        Question q{mode == U'1', QString::fromStdU32String(fields[0]), {}, {}};
        for (int n = 1; n <= 4; ++n) q.answers << QString::fromStdU32String(fields[n]);
        q.correctDigits = QString::fromStdU32String(fields[5]);
        questions.push_back(q);
    }
    return questions;
}

void ExpectSameQuestions(const std::vector<Question>& actual,
                         const std::vector<Question>& expected) {
    // Guards the indexing below. A failed ASSERT leaves only this function; the calling test goes
    // on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].multiple, expected[i].multiple) << i;
        EXPECT_EQ(actual[i].question, expected[i].question) << i;
        EXPECT_EQ(actual[i].answers, expected[i].answers) << i;
        EXPECT_EQ(actual[i].correctDigits, expected[i].correctDigits) << i;
    }
}

class EditorWindowEndToEndTest : public EditorWindowTest {
  protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        startEditor();
    }

    // Types the texts after what each box holds, as an author clicking at
    // the end of the box would.
    void typeQuestion(const QString& question, const QStringList& answers) {
        // Box 0 takes the question and box n takes answer n, the same order in which
        // expectOnScreen reads them.
        const QStringList texts = QStringList{question} + answers;
        for (int k = 0; k < BoxCount; ++k) {
            box(k)->moveCursor(QTextCursor::End);
            // A line break is typed as the Return key between two lines: "Какие числа\r\nчётные?"
            // becomes text, Return, text. The published file must then hold CR LF again.
            const QStringList lines = texts[k].split(QStringLiteral("\r\n"));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) press(Qt::Key_Return);
                typeInto(k, lines[i]);
            }
        }
    }

    void expectOnScreen(const Question& q) {
        EXPECT_EQ(window_.text(0), q.question);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(window_.text(n), q.answers[n - 1]) << n;
        for (int k = 0; k < MarkCount; ++k) {
            // Box k stands for digit k + 1, so "13" expects boxes 0 and 2 marked. An empty string
            // expects no mark at all.
            const bool marked = q.correctDigits.contains(QString::number(k + 1));
            // Only the set of controls that fits the mode may be visible: options for a single
            // answer, checks for several.
            EXPECT_EQ(control(layout::Options[k].name)->isVisible(), !q.multiple) << k;
            EXPECT_EQ(control(layout::Checks[k].name)->isVisible(), q.multiple) << k;
            if (q.multiple) {
                EXPECT_EQ(window_.checkState(k), marked ? 1 : 0) << k;
            } else {
                EXPECT_EQ(window_.isOptionSelected(k), marked) << k;
            }
        }
    }

    // What publishing must leave behind: the controls for composing rather than for editing an
    // opened test, empty boxes, and nothing staged that could slip into the next test.
    void expectFreshComposingWindow() {
        EXPECT_TRUE(window_.isVisible());
        EXPECT_TRUE(control("Command2")->isVisible());
        EXPECT_FALSE(control("Command1")->isVisible());
        for (int k = 0; k < BoxCount; ++k) EXPECT_EQ(window_.text(k), QString()) << k;
        EXPECT_EQ(stagingBytes(), QByteArray());
    }
};

TEST_F(EditorWindowEndToEndTest, ComposedTestIsPublishedAndTakenInTheRunner) {
    const Question single{false,
                          QStringLiteral("Столица России?"),
                          {"Москва", "Казань", "Сочи", "Омск"},
                          QStringLiteral("1")};
    const Question multiple{
        true, QStringLiteral("Какие числа\r\nчётные?"), {"1", "2", "3", "4"}, QStringLiteral("24")};

    typeQuestion(single.question, single.answers);
    click("Option1(0)");
    // Takes the question and clears the boxes for the next one; the mode stays single-answer, as
    // the visible option shows.
    click("Command2");
    for (int k = 0; k < BoxCount; ++k) EXPECT_EQ(window_.text(k), QString()) << k;
    EXPECT_TRUE(control("Option1(0)")->isVisible());

    click("Command6");
    typeQuestion(multiple.question, multiple.answers);
    // Ticked in the order 4, 2 on purpose: the key in the file must still read "24".
    click("Check1(3)");
    click("Check1(1)");
    const QString target = path(QStringLiteral("тест.kvt"));
    // Queued before the click, because the dialog opens and needs its answer while the click is
    // being handled.
    answerFileDialog(target);
    // Publishes with the second question still on screen. Command2 was not clicked for it, yet the
    // file must hold both.
    click("Command3");

    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].mode, QFileDialog::AcceptSave);
    ExpectSameQuestions(ReadTestFile(target), {single, multiple});
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The walk above compares the fields; this also catches stray bytes, a missing line break or a
    // different scrambling.
    EXPECT_EQ(written.readAll(), TestFileBytes({single, multiple}));
    expectFreshComposingWindow();

    // The candidate: the first answer right, the second wrong.
    examdesk::testing::FakeQuizView view;
    examdesk::QuizSession quiz(view, QStringLiteral(","));
    quiz.InitSession();
    view.dialogAnswers.push_back(target);
    quiz.OpenTest();
    EXPECT_EQ(view.boxTexts[0], single.question);
    EXPECT_FALSE(quiz.multiAnswer());
    view.selectOption(0);
    quiz.SubmitAnswer();
    EXPECT_EQ(view.boxTexts[0], multiple.question);
    EXPECT_TRUE(quiz.multiAnswer());
    // Answers 2, 3 and 4 are ticked where the key is "24". One tick too many makes the whole
    // question wrong, so the result is 1 right, 1 wrong and 50%.
    view.checks = {0, 1, 1, 1};
    quiz.SubmitAnswer();
    EXPECT_EQ(view.result(examdesk::ResultBox::RightCount), QStringLiteral("1 правильных ответов"));
    EXPECT_EQ(view.result(examdesk::ResultBox::WrongCount),
              QStringLiteral("1 неправильных ответов"));
    EXPECT_EQ(view.result(examdesk::ResultBox::Share), QStringLiteral("50%"));
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(EditorWindowEndToEndTest, OpenedTestIsChangedAndPublished) {
    const std::vector<Question> source = {
        {false, "2+2=?", {"3", "4", "5", "6"}, "2"},
        {true, "Гласные?", {"а", "б", "о", "в"}, "13"},
        {false, "Цвет неба?", {"синий", "зелёный", "красный", "жёлтый"}, "1"},
    };
    const QString sourcePath = path(QStringLiteral("исходный.kvt"));
    {
        // The block closes the file, so all its bytes are on disk before the editor opens it.
        QFile file(sourcePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TestFileBytes(source));
    }

    answerFileDialog(sourcePath);
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(control("Command1")->isVisible());
    EXPECT_TRUE(control("Command4")->isVisible());
    EXPECT_FALSE(control("Command2")->isVisible());
    expectOnScreen(source[0]);

    // First question: a longer text and another correct answer, by F3.
    box(0)->moveCursor(QTextCursor::End);
    typeInto(0, QStringLiteral(" (в уме)"));
    // Marks answer 3 in place of the stored answer 2; the published key is "3" alone.
    press(Qt::Key_F3);
    click("Command1");
    expectOnScreen(source[1]);

    // Second question: made a single-answer question with answer 4.
    click("Command5");
    click("Option1(3)");
    click("Command1");
    expectOnScreen(source[2]);

    // Third question as it was; the last "Далее" asks for the target while
    // its texts are still on screen, unmarked, offering the source test's name.
    const QString target = path(QStringLiteral("изменённый.kvt"));
    // The check runs while the dialog is open, which is the only moment this state can be seen:
    // after the click the window has been cleared.
    answerFileDialog(target, [&] {
        expectOnScreen({false, source[2].question, source[2].answers, QString()});
    });
    click("Command1");

    // The first dialog was the one that opened the source test, so the save dialog is at index 1.
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(dialogs_[1].mode, QFileDialog::AcceptSave);
    // Compared as QFileInfo so that two spellings of the same path count as equal.
    EXPECT_EQ(QFileInfo(dialogs_[1].offered), QFileInfo(sourcePath));
    const std::vector<Question> changed = {
        {false, "2+2=? (в уме)", {"3", "4", "5", "6"}, "3"},
        {false, "Гласные?", {"а", "б", "о", "в"}, "4"},
        source[2],
    };
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), TestFileBytes(changed));
    // Publishing under another name must leave the source test as it was, byte for byte.
    QFile original(sourcePath);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), TestFileBytes(source));
    expectFreshComposingWindow();
}

}  // namespace
}  // namespace examforge::testing
