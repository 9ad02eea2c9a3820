// The test file changed under a candidate who is taking it: truncated,
// replaced or removed. The runner never ends, asks the questions that can
// still be read, in order, and its counts add up.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "runner/test_support/test_files.h"

namespace examdesk {
namespace {

using testing::FakeQuizView;
using testing::StoredQuestion;
using testing::WriteTestFile;

// Questions long enough that the reader cannot hold the rest of the file when
// the change comes.
constexpr int QuestionCount = 60;
constexpr int AnsweredBefore = 10;
constexpr std::size_t Pad = 4000;

std::u32string QuestionText(int n) {
    const QString text = QStringLiteral("Вопрос %1 ").arg(n);
    return text.toStdU32String() + std::u32string(Pad, U'ж');
}

// Question n's correct answer is n mod 4 + 1.
std::string Line(int n) {
    const auto key = static_cast<char32_t>(U'1' + n % 4);
    return StoredQuestion(false, QuestionText(n), {U"а1", U"а2", U"а3", U"а4"},
                          std::u32string(1, key));
}

// The file's bytes up to the middle of question n's line.
qint64 MiddleOf(int n) {
    qint64 size = 0;
    for (int k = 1; k < n; ++k) size += static_cast<qint64>(Line(k).size()) + 2;
    return size + static_cast<qint64>(Line(n).size()) / 2;
}

struct Change {
    const char* name;
    void (*apply)(const QString& path);
    // How many questions may be asked in all: those that can still be read.
    int fewest;
    int most;
};

void PrintTo(const Change& value, std::ostream* out) { *out << value.name; }

void Resize(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(size));
}

class ChangedTestFileTest : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedTestFileTest, AsksWhatCanStillBeReadAndTheCountsAddUp) {
    QTemporaryDir folder;
    const QString path = folder.filePath("test.kvt");
    std::vector<std::string> lines;
    for (int n = 1; n <= QuestionCount; ++n) lines.push_back(Line(n));
    WriteTestFile(path, lines);

    FakeQuizView view;
    QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    view.dialogAnswers = {path};
    session.OpenTest();
    ASSERT_TRUE(session.testOpen());

    std::vector<QString> asked;
    for (int turn = 0; session.testOpen() && turn < 10 * QuestionCount; ++turn) {
        if (turn == AnsweredBefore) GetParam().apply(path);
        asked.push_back(view.boxTexts[0]);
        const int n = static_cast<int>(asked.size());
        view.selectOption(n % 4);
        session.SubmitAnswer();
    }
    ASSERT_FALSE(session.testOpen()) << "the test never ended";

    // The questions asked are the file's own, in order; only the last may be
    // cut short where the file was cut.
    const int count = static_cast<int>(asked.size());
    EXPECT_GE(count, GetParam().fewest);
    EXPECT_LE(count, GetParam().most);
    for (int n = 1; n <= count; ++n) {
        const QString whole = QString::fromStdU32String(QuestionText(n));
        if (n < count) {
            EXPECT_EQ(asked[n - 1], whole) << n;
        } else {
            EXPECT_TRUE(whole.startsWith(asked[n - 1])) << n;
        }
    }
    EXPECT_EQ(session.rightCount() + session.wrongCount(), count);
    EXPECT_GE(session.rightCount(), count - 1);  // a cut question may have lost its key
    EXPECT_TRUE(view.resultShown(ResultBox::Share));
    EXPECT_LE(view.result(ResultBox::Share).size(), 6);
    EXPECT_TRUE(view.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedTestFileTest,
    ::testing::Values(
        // What the reader had already taken in is still asked: a few
        // questions at most.
        Change{"TruncatedToNothing", [](const QString& path) { Resize(path, 0); }, AnsweredBefore,
               AnsweredBefore + 3},
        Change{"TruncatedInTheMiddleOfALine",
               [](const QString& path) { Resize(path, MiddleOf(AnsweredBefore + 10)); },
               AnsweredBefore + 9, AnsweredBefore + 10},
        // The runner reads the file it opened; a new file under its name or
        // the name removed leaves that file whole.
        Change{"ReplacedByAnotherFile",
               [](const QString& path) {
                   WriteTestFile(path + ".new",
                                 {StoredQuestion(true, U"Другой", {U"1", U"2", U"3", U"4"}, U"")});
                   ASSERT_EQ(std::rename(QFile::encodeName(path + ".new").constData(),
                                         QFile::encodeName(path).constData()),
                             0);
               },
               QuestionCount, QuestionCount},
        Change{"Removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); },
               QuestionCount, QuestionCount}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace examdesk
