// Runners in processes of their own, writing one journal: many finishing at
// the same moment, and one killed at any moment.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#endif

#include "journal/attempt_reader.h"
#include "journal/test_support/read_all.h"
#include "qtcommon/test_support/qstring_printer.h"
#include "runner/test_support/journal_test_files.h"

namespace examdesk {
namespace {

// The mass-finish test also passes this number as the child's hold argument, so the child has
// answered the whole test when it reports "ready".
inline constexpr int QuestionCount = 40;

// A child runner (runner_journal_child) taking a test.
class ChildRunner {
  public:
    // The start isn't waited for: a child that can't run is noticed later, when ReadLine gives an
    // empty line.
    ChildRunner(const QString& testPath, int hold) {
        process_.setProgram(QStringLiteral(JOURNAL_CHILD_PATH));
        process_.setArguments({testPath, QString::number(hold)});
        process_.start();
    }
    // Covers tests that stop at an ASSERT: the child is gone before the temporary folder is
    // removed.
    ~ChildRunner() {
        process_.kill();
        process_.waitForFinished();
    }

    // The next line it writes, without its LF; empty when it has ended.
    QByteArray ReadLine() {
        // Output may arrive in pieces that end in the middle of a line, so after each wait the
        // loop asks again for a whole one. A wait that fails, on the child's end or after 30
        // seconds, gives what is left, possibly nothing.
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(30000)) return process_.readAll();
        }
        return process_.readLine().trimmed();
    }

    void Write(const QByteArray& bytes) { process_.write(bytes); }

    // Ends it with SIGKILL; gives the answers it reported as graded.
    int Kill() {
        process_.kill();
        // The wait also takes in what the child wrote before it died, so the loop below can count
        // reports still unread. A last line cut off before its LF is not counted.
        process_.waitForFinished();
        while (process_.canReadLine()) Count(process_.readLine().trimmed());
        return answered_;
    }

    bool Finish() { return process_.waitForFinished(30000) && process_.exitCode() == 0; }

    // Notes an "answered N" line.
    void Count(const QByteArray& line) {
        // The prefix with its space has 9 characters: "answered 12" gives 12. The number replaces
        // the earlier one and is not added to it.
        if (line.startsWith("answered ")) answered_ = line.mid(9).toInt();
    }

  private:
    QProcess process_;
    int answered_ = 0;
};

class JournalProcessTest : public ::testing::Test {
  protected:
    QString WriteTest(const QString& folder) {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("Физика 9А.kvt"));
        testing::WriteNumberedTest(path, QuestionCount);
        return path;
    }

    QTemporaryDir dir_;
};

TEST_F(JournalProcessTest, ThirtyRunnersFinishingAtOnceKeepThirtyWholeAttempts) {
    const QString test = WriteTest(dir_.path());
    std::vector<std::unique_ptr<ChildRunner>> children;
    for (int k = 0; k < 30; ++k)
        children.push_back(std::make_unique<ChildRunner>(test, QuestionCount));
    // All 30 must have reported "ready" before the first is let go. The check for an empty line
    // ends the inner loop if a child dies on the way.
    for (auto& child : children) {
        ASSERT_EQ(child->ReadLine(), "opened");
        QByteArray line;
        while ((line = child->ReadLine()) != "ready") ASSERT_FALSE(line.isEmpty());
    }
    // Releasing and waiting are separate loops: with a wait inside the first one the runners would
    // finish one after another.
    for (auto& child : children) child->Write("go\n");
    for (auto& child : children) ASSERT_TRUE(child->Finish());

    const QStringList folders = journal::ResultFolders(test);
    const auto back = journal::testing::ReadAll(folders);
    EXPECT_TRUE(back.skipped.empty());
    ASSERT_EQ(back.attempts.size(), 30u);
    EXPECT_EQ(QDir(folders[0]).entryList(QDir::Files).size(), 30);
    QSet<QString> ids;
    for (const journal::Attempt& attempt : back.attempts) {
        ids.insert(attempt.id);
        EXPECT_EQ(attempt.ending, journal::AttemptEnding::Finished);
        EXPECT_EQ(attempt.questions.size(), static_cast<std::size_t>(QuestionCount));
        EXPECT_EQ(attempt.right, testing::RightOf(QuestionCount));
        EXPECT_EQ(attempt.wrong, QuestionCount - testing::RightOf(QuestionCount));
        EXPECT_EQ(attempt.files.size(), 1);
    }
    EXPECT_EQ(ids.size(), 30);
}

TEST_F(JournalProcessTest, ARunnerKilledAtAnyMomentKeepsEveryAnswerItGave) {
    // The seed is put in the trace, so the same answer counts and delays can be drawn again after
    // a failure; where the kill lands still depends on timing.
    const quint32 randomStart = QRandomGenerator::system()->generate();
    QRandomGenerator random(randomStart);
    SCOPED_TRACE(::testing::Message() << "random numbers from " << randomStart);
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        const QString test = WriteTest(QDir(dir_.path()).filePath(QString::number(run)));
        ChildRunner child(test, 0);
        // Killed after some answers, and a little later still, perhaps in
        // the middle of writing the next line.
        const int after = random.bounded(QuestionCount + 1);
        for (int answered = 0; answered < after;) {
            const QByteArray line = child.ReadLine();
            ASSERT_FALSE(line.isEmpty());
            child.Count(line);
            if (line.startsWith("answered ")) ++answered;
        }
        // Between 0 and 2999 microseconds, during which the child goes on answering, so Kill may
        // return more than the loop above has counted.
        QThread::usleep(random.bounded(3000));
        const int answered = child.Kill();

        const auto back = journal::testing::ReadAll(journal::ResultFolders(test));
        // The part after << runs only when the expectation fails, and then skipped has a first
        // element.
        EXPECT_TRUE(back.skipped.empty()) << back.skipped[0].reason.toStdString();
        ASSERT_LE(back.attempts.size(), 1u);
        if (back.attempts.empty()) {
            EXPECT_EQ(answered, 0);
            continue;
        }
        const journal::Attempt& attempt = back.attempts[0];
        // At least, not exactly: an answer may be in the file while its report never got out. With
        // 12 reported, 13 in the file is fine and 11 means a lost answer.
        ASSERT_GE(attempt.questions.size(), static_cast<std::size_t>(answered));
        for (std::size_t k = 0; k < attempt.questions.size(); ++k) {
            EXPECT_EQ(attempt.questions[k].line, static_cast<std::int64_t>(k + 1));
        }
        if (attempt.ending == journal::AttemptEnding::Finished) {
            EXPECT_EQ(attempt.questions.size(), static_cast<std::size_t>(QuestionCount));
        }
    }
}

#ifndef _WIN32

// The program itself, ended by SIGTERM in the middle of its test, as a logout
// or a shutdown ends it: it closes as usual, and its attempt ends with the
// line of an attempt cut short.
TEST_F(JournalProcessTest, ARunnerEndedBySigtermCutsItsAttemptShort) {
    const QString test = WriteTest(dir_.path());
    const QString besideTest = journal::ResultFolders(test)[0];
    QProcess runner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Set for the child alone: what it would put in the user's data folder goes into the temporary
    // one.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    runner.setProcessEnvironment(environment);
    runner.start(QStringLiteral(EXAMDESK_PATH), {test});
    // Must hold before processId is used below: it is 0 for a process that isn't running, and kill
    // with 0 would signal the test's own process group.
    ASSERT_TRUE(runner.waitForStarted());
    // The attempt has begun once its header is on the disk.
    journal::testing::ReadBack back;
    // Polls up to 1200 times with 50 ms between, so for at least 60 seconds before giving up.
    for (int wait = 0; wait < 1200 && back.attempts.empty(); ++wait) {
        QThread::msleep(50);
        back = journal::testing::ReadAll({besideTest});
    }
    ASSERT_EQ(back.attempts.size(), 1u);
    EXPECT_EQ(back.attempts[0].ending, journal::AttemptEnding::Open);

    ASSERT_EQ(::kill(static_cast<pid_t>(runner.processId()), SIGTERM), 0);
    ASSERT_TRUE(runner.waitForFinished(60000));
    // A process ended by the signal itself would give CrashExit, so this shows that SIGTERM was
    // handled.
    EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(runner.exitCode(), 0);
    back = journal::testing::ReadAll({besideTest});
    EXPECT_TRUE(back.skipped.empty());
    ASSERT_EQ(back.attempts.size(), 1u);
    EXPECT_EQ(back.attempts[0].ending, journal::AttemptEnding::CutShort);
    EXPECT_TRUE(back.attempts[0].questions.empty());
}

#endif

}  // namespace
}  // namespace examdesk
