// The results folder fails in the middle of an attempt, for real: the attempt
// goes on in the user's data folder, the candidate sees nothing of it, and
// the reader joins what both folders hold into one attempt.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "journal/attempt_journal.h"
#include "journal/attempt_reader.h"
#include "journal/test_support/read_all.h"
#include "qtcommon/test_support/qstring_printer.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "runner/test_support/journal_test_files.h"
#include "runner/test_support/tmpfs_folder.h"

namespace examdesk {
namespace {

using testing::FakeQuizView;
using testing::TmpfsFolder;

inline constexpr int QuestionCount = 40;

class JournalFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testPath_ = QDir(dir_.path()).filePath(QStringLiteral("Физика 9А.kvt"));
        testing::WriteNumberedTest(testPath_, QuestionCount);
        folders_ = journal::ResultFolders(testPath_);
        QDir(folders_[1]).removeRecursively();
        session_.InitSession();
        view_.dialogAnswers = {testPath_};
        session_.OpenTest();
        ASSERT_TRUE(session_.testOpen());
    }
    void TearDown() override { QDir(folders_[1]).removeRecursively(); }

    // Answers question n with answer n mod 4 + 1, as the child runner does;
    // the fault strikes before question `faultAt`.
    void TakeTest(int faultAt, const std::function<void()>& fault) {
        for (int n = 1; session_.testOpen(); ++n) {
            if (n == faultAt) fault();
            view_.selectOption(n % 4);
            session_.SubmitAnswer();
        }
        EXPECT_TRUE(view_.messages.empty());
        EXPECT_EQ(session_.rightCount(), testing::RightOf(QuestionCount));
    }

    // The attempt as the reader gives it: every question, in order, finished.
    journal::Attempt ReadBackWhole() {
        const auto back = journal::testing::ReadAll(folders_);
        EXPECT_TRUE(back.skipped.empty());
        EXPECT_EQ(back.attempts.size(), 1u);
        if (back.attempts.size() != 1) return {};
        const journal::Attempt& attempt = back.attempts[0];
        EXPECT_EQ(attempt.ending, journal::AttemptEnding::Finished);
        EXPECT_EQ(attempt.right, testing::RightOf(QuestionCount));
        EXPECT_EQ(attempt.share, view_.result(ResultBox::Share));
        return attempt;
    }

    static void ExpectQuestions(const journal::Attempt& attempt, int first) {
        ASSERT_EQ(attempt.questions.size(), static_cast<std::size_t>(QuestionCount - first + 1));
        for (std::size_t k = 0; k < attempt.questions.size(); ++k) {
            const int n = first + static_cast<int>(k);
            EXPECT_EQ(attempt.questions[k].line, n);
            EXPECT_EQ(attempt.questions[k].marks, QString::number(n % 4 + 1));
            EXPECT_EQ(attempt.questions[k].right, testing::AnsweredRight(n));
        }
    }

    QTemporaryDir dir_;
    QString testPath_;
    QStringList folders_;
    FakeQuizView view_;
    journal::AttemptJournal journal_;
    QuizSession session_{view_, QStringLiteral(","), journal_};
};

TEST_F(JournalFaultTest, AFolderRemovedMidTestLeavesTheRestInTheDataFolder) {
    TakeTest(11, [&] { ASSERT_TRUE(QDir(folders_[0]).removeRecursively()); });
    const journal::Attempt attempt = ReadBackWhole();
    // What was in the removed folder is gone with it; the rest is kept.
    EXPECT_EQ(attempt.files.size(), 1);
    EXPECT_TRUE(attempt.files[0].startsWith(folders_[1]));
    ExpectQuestions(attempt, 11);
}

class JournalTmpfsTest : public JournalFaultTest {
  protected:
    void SetUp() override {
        // The results folder is a tmpfs of its own before the test opens.
        const QString beside =
            journal::ResultFolders(QDir(dir_.path()).filePath(QStringLiteral("Физика 9А.kvt")))[0];
        tmpfs_ = std::make_unique<TmpfsFolder>(beside);
        if (!tmpfs_->failure().isEmpty()) GTEST_SKIP() << tmpfs_->failure().toStdString();
        JournalFaultTest::SetUp();
    }
    void TearDown() override {
        // A SetUp skipped for want of a tmpfs set up nothing else.
        const bool skipped = tmpfs_ && !tmpfs_->failure().isEmpty();
        tmpfs_.reset();
        if (!skipped) JournalFaultTest::TearDown();
    }

    // Every question, the first ones beside the test, the others in the
    // data folder.
    void ExpectWholeInBothFolders() {
        const journal::Attempt attempt = ReadBackWhole();
        ASSERT_EQ(attempt.files.size(), 2);
        EXPECT_TRUE(attempt.files[0].startsWith(folders_[0]));
        EXPECT_TRUE(attempt.files[1].startsWith(folders_[1]));
        ExpectQuestions(attempt, 1);
    }

    std::unique_ptr<TmpfsFolder> tmpfs_;
};

TEST_F(JournalTmpfsTest, AFolderMadeReadOnlyMidTestGoesOnInTheDataFolder) {
    TakeTest(11, [&] { ASSERT_TRUE(tmpfs_->MakeReadOnly()); });
    ExpectWholeInBothFolders();
}

TEST_F(JournalTmpfsTest, AFolderThatFillsUpMidTestGoesOnInTheDataFolder) {
    // Room for the few questions the attempt's file has: tmpfs gives room in
    // whole pages, so the file takes what is left of the one its header is in.
    TakeTest(1, [&] { ASSERT_TRUE(tmpfs_->Fill()); });
    ExpectWholeInBothFolders();
}

TEST_F(JournalTmpfsTest, AFolderFullBeforeTheTestOpensSendsTheWholeAttemptToTheDataFolder) {
    ASSERT_TRUE(tmpfs_->Fill());
    // The attempt that was running is cut short; its line still fits in
    // the page its file has.
    view_.dialogAnswers = {testPath_};
    session_.OpenTest();
    TakeTest(0, [] {});

    const auto back = journal::testing::ReadAll(folders_);
    EXPECT_TRUE(back.skipped.empty());
    ASSERT_EQ(back.attempts.size(), 2u);
    const bool cutFirst = back.attempts[0].ending == journal::AttemptEnding::CutShort;
    const journal::Attempt& cut = back.attempts[cutFirst ? 0 : 1];
    const journal::Attempt& taken = back.attempts[cutFirst ? 1 : 0];
    EXPECT_EQ(cut.ending, journal::AttemptEnding::CutShort);
    ASSERT_EQ(cut.files.size(), 1);
    EXPECT_TRUE(cut.files[0].startsWith(folders_[0]));
    // The new attempt's file beside the test was made, but not even its
    // header fitted: all of it is in the data folder.
    EXPECT_EQ(QDir(folders_[0]).entryList({QStringLiteral("*.jsonl")}, QDir::Files).size(), 2);
    EXPECT_EQ(taken.ending, journal::AttemptEnding::Finished);
    ASSERT_EQ(taken.files.size(), 1);
    EXPECT_TRUE(taken.files[0].startsWith(folders_[1]));
    EXPECT_TRUE(journal::testing::FileBytes(taken.files[0]).split('\n')[0].contains("\"part\":2"));
    ExpectQuestions(taken, 1);
}

}  // namespace
}  // namespace examdesk
