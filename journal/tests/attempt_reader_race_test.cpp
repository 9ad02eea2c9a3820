// A candidate racing the teacher's reader in a drop box: he swaps his own
// attempt file, again and again, with a FIFO (which would hang a reader that
// opens it) or with a link to a file of the teacher's (whose lines a reader
// that follows it would report). Linux only: Windows has neither FIFOs in
// folders nor links that its users may make.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <thread>

#include "journal/attempt_lines.h"
#include "journal/test_support/read_all.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace journal {
namespace {

using testing::ReadAll;
using testing::WriteBytes;

inline constexpr int Runs = 100;
// Far beyond the few milliseconds a run takes; only a hung reader reaches it.
inline constexpr auto Watchdog = std::chrono::seconds(60);

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

class ReaderRaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        box_ = dir_.filePath(QStringLiteral("Физика 9А.results"));
        ASSERT_TRUE(QDir().mkdir(box_));
        header_.id = QStringLiteral("mine");
        header_.part = 1;
        header_.testName = QStringLiteral("Физика 9А.kvt");
        header_.candidate = {QStringLiteral("petrov"), QStringLiteral("Петров Пётр"),
                             QStringLiteral("lab-07")};
        header_.start = QDateTime::fromString(QStringLiteral("2026-12-24T10:15:00Z"), Qt::ISODate);
        // Another candidate's attempt, which every run must find.
        AttemptHeader other = header_;
        other.id = QStringLiteral("other");
        ASSERT_TRUE(WriteBytes(Path(QStringLiteral("other.jsonl")),
                               HeaderLine(other) + Question(1, "other")));
        // The racer's own attempt, kept under a name the reader passes by.
        ASSERT_TRUE(WriteBytes(Path(QStringLiteral(".regular")),
                               HeaderLine(header_) + Question(1, "mine")));
    }

    QString Path(const QString& name) const { return QDir(box_).filePath(name); }

    static QByteArray Question(int line, const std::string& digestOf) {
        return QuestionLine(
            {line, LineDigest(digestOf), QStringLiteral("1"), QStringLiteral("1"), true});
    }

    // Puts the entry kept as `kept` in the place of the attempt file, at
    // once, as a rename does; false when a step failed.
    bool PutInPlace(const char* kept) const {
        const QByteArray temporary = Encoded(Path(QStringLiteral(".swap")));
        ::unlink(temporary.constData());
        return ::link(Encoded(Path(QString::fromLatin1(kept))).constData(),
                      temporary.constData()) == 0 &&
               ::rename(temporary.constData(), Encoded(Path(QStringLiteral("mine.jsonl")))) == 0;
    }

    // Reads the box Runs times while a thread swaps the attempt file between
    // the regular file and `swapped` in a loop; fails a run whose reading
    // does not end within the watchdog's time instead of hanging. Tells how
    // often the racer's file was read, and skipped with each reason.
    void Race(const char* swapped,
              const std::function<void(const testing::ReadBack&)>& check = {}) {
        std::map<QString, int> outcomes;
        std::atomic<bool> stop{false};
        std::atomic<bool> failed{false};
        std::thread racer([&] {
            while (!stop) {
                if (!PutInPlace(".regular") || !PutInPlace(swapped)) failed = true;
            }
        });
        for (int run = 0; run < Runs && !failed; ++run) {
            SCOPED_TRACE(::testing::Message() << "run " << run);
            auto reading = std::async(std::launch::async, [&] { return ReadAll({box_}); });
            if (reading.wait_for(Watchdog) != std::future_status::ready) {
                ADD_FAILURE() << "the reader hangs on the racer's file";
                stop = true;
                // A writer that comes and goes lets a reader blocked on the
                // FIFO go, as often as it opens it again.
                do {
                    const int writer = ::open(Encoded(Path(QStringLiteral(".fifo"))).constData(),
                                              O_WRONLY | O_NONBLOCK);
                    if (writer >= 0) ::close(writer);
                } while (reading.wait_for(std::chrono::milliseconds(100)) !=
                         std::future_status::ready);
                break;
            }
            const testing::ReadBack back = reading.get();
            if (check) check(back);
            // The racer's file once at most: read, or skipped with a reason.
            // A listing may miss it, renamed over while the folder is read.
            int told = 0;
            for (const Attempt& attempt : back.attempts) {
                if (attempt.id != header_.id) continue;
                ++outcomes[QStringLiteral("read")];
                ++told;
            }
            for (const ReadFailure& failure : back.skipped) {
                EXPECT_TRUE(failure.file.endsWith(QStringLiteral("mine.jsonl")))
                    << failure.file.toStdString();
                ++outcomes[failure.reason];
                ++told;
            }
            EXPECT_LE(told, 1);
            if (told == 0) ++outcomes[QStringLiteral("not listed")];
            const bool otherFound =
                std::any_of(back.attempts.begin(), back.attempts.end(),
                            [](const Attempt& a) { return a.id == QStringLiteral("other"); });
            EXPECT_TRUE(otherFound);
        }
        stop = true;
        racer.join();
        EXPECT_FALSE(failed) << "the racer could not swap its file";
        std::string tally;
        for (const auto& [outcome, count] : outcomes) {
            tally += outcome.toStdString() + ": " + std::to_string(count) + "; ";
        }
        RecordProperty("outcomes", tally);
        std::cout << "[ outcomes ] " << tally << std::endl;
    }

    QTemporaryDir dir_;
    QString box_;
    AttemptHeader header_;
};

TEST_F(ReaderRaceTest, AFifoSwappedInNeverHangsTheReader) {
    ASSERT_EQ(::mkfifo(Encoded(Path(QStringLiteral(".fifo"))).constData(), 0600), 0);
    Race(".fifo");
}

TEST_F(ReaderRaceTest, ALinkSwappedInNeverLetsTheLinkedFileIn) {
    // The teacher's own file: it looks like more of the racer's attempt, so
    // that any line of it read would show in the report.
    QTemporaryDir teachers;
    const QString secret = teachers.filePath(QStringLiteral("secret.jsonl"));
    ASSERT_TRUE(WriteBytes(secret, HeaderLine(header_) + Question(1, "secret") +
                                       Question(2, "secret") +
                                       CutShortLine(header_.start.addSecs(60))));
    ASSERT_EQ(
        ::symlink(Encoded(secret).constData(), Encoded(Path(QStringLiteral(".link"))).constData()),
        0);
    const QByteArray secretDigest = LineDigest("secret");
    Race(".link", [&](const testing::ReadBack& back) {
        for (const Attempt& attempt : back.attempts) {
            for (const GradedQuestion& question : attempt.questions) {
                EXPECT_NE(question.digest, secretDigest) << "a line of the teacher's file";
            }
            EXPECT_NE(attempt.ending, AttemptEnding::CutShort) << "the teacher's file's end";
        }
    });
}

// Two regular files of one attempt, swapped between the reading of the
// header and that of the body: the body is read only from the file whose
// header was read.
TEST_F(ReaderRaceTest, AFileSwappedAfterItsHeaderIsNotReadAsTheOther) {
    AttemptHeader forged = header_;
    forged.candidate.fullName = QStringLiteral("Сидоров Сидор");
    ASSERT_TRUE(
        WriteBytes(Path(QStringLiteral(".forged")), HeaderLine(forged) + Question(1, "forged")));
    const QByteArray mineDigest = LineDigest("mine");
    const QByteArray forgedDigest = LineDigest("forged");
    Race(".forged", [&](const testing::ReadBack& back) {
        for (const Attempt& attempt : back.attempts) {
            if (attempt.id != header_.id) continue;
            ASSERT_EQ(attempt.questions.size(), 1u);
            EXPECT_EQ(attempt.questions[0].digest,
                      attempt.candidate.fullName == forged.candidate.fullName ? forgedDigest
                                                                              : mineDigest);
        }
    });
}

}  // namespace
}  // namespace journal

#endif
