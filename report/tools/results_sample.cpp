/*
 * Generates a test and simulated attempts at it. WriteTest stores the questions and returns what
 * the attempts need of them; WriteResultsSample then draws an ability for each attempt, answers
 * the questions one by one and writes the lines to a file of its own. The test has to come first,
 * because each answer line quotes the digest and key of its question. One random generator runs
 * through both steps, so an added, removed or moved draw changes everything generated after it.
 */
#include "report/tools/results_sample.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <cmath>
#include <random>
#include <vector>

#include "banks/stored_test_file.h"
#include "journal/attempt.h"
#include "journal/attempt_lines.h"
#include "journal/attempt_places.h"
#include "journal/attempt_reader.h"
#include "qtcommon/platform/file_owner.h"

namespace report {

namespace {

const QString TestName = QStringLiteral("Пробный тест.kvt");

const char* const FullNames[] = {
    "Иванов Иван",     "Смирнова Анна",   "Кузнецов Борис", "Попова Вера",
    "Васильев Глеб",   "Петрова Дарья",   "Соколов Егор",   "Михайлова Жанна",
    "Новиков Илья",    "Фёдорова Ксения", "Морозов Лев",    "Волкова Мария",
    "Алексеев Никита", "Лебедева Ольга",  "Семёнов Павел",  "Егорова Полина",
};

// What the attempts need of a stored question. The difficulty is on the same scale as a
// candidate's ability and is not written to any file.
struct SampleQuestion {
    QByteArray digest;
    QString key;
    bool multiAnswer = false;
    double difficulty = 0;
};

// Bit 0 stands for answer 1 and bit 3 for answer 4, so the mask 0b1010 gives "24". Higher bits are
// ignored, and a mask of 0 gives an empty text.
QString Digits(unsigned mask) {
    QString digits;
    for (int n = 0; n < 4; ++n) {
        if (mask & (1u << n)) digits += QChar(u'1' + n);
    }
    return digits;
}

// The share as the runner's window shows it: at most 15 digits, cut to 5.
QString WindowShare(std::int64_t right, std::int64_t wrong) {
    QString text = QString::number(100.0 * double(right) / double(right + wrong), 'g', 15);
    // Two right of three give 66.6666666666667, which is cut, not rounded, to "66,66%"; all right
    // gives "100%". The caller has at least one answer, so the sum above is not zero.
    text.replace(u'.', u',');
    return text.left(5) + u'%';
}

std::vector<SampleQuestion> WriteTest(const QString& path, int count, std::mt19937& random) {
    QFile file(path);
    // An empty list means failure to the caller, so a count of 0 ends the same way as a file that
    // cannot be opened.
    if (!file.open(QIODevice::WriteOnly)) return {};
    std::vector<SampleQuestion> questions;
    std::uniform_real_distribution<double> difficulty(-2.0, 2.0);
    for (int n = 1; n <= count; ++n) {
        banks::BankQuestion question;
        question.multiAnswer = n % 5 == 0;
        // Its number at both ends, for the print check to find a row split between pages.
        question.text =
            QStringLiteral("Вопрос %1: какое из утверждений о движении верно? (%1)").arg(n);
        question.answers = {QStringLiteral("Первое"), QStringLiteral("Второе"),
                            QStringLiteral("Третье"), QStringLiteral("Четвёртое")};
        question.correct[std::size_t(n % 4)] = true;
        // The second right answer lies two places from the first, so the two never coincide:
        // question 5 has the indexes 1 and 3, which is the key "24".
        if (question.multiAnswer) question.correct[std::size_t((n + 2) % 4)] = true;
        std::string stored;
        // StoreQuestion gives a value that tests true when it fails.
        if (banks::StoreQuestion(question, stored)) return {};
        file.write(stored.data(), qint64(stored.size()));
        file.write("\r\n");
        unsigned key = 0;
        for (unsigned a = 0; a < 4; ++a) key |= question.correct[a] ? 1u << a : 0;
        // The digest is taken of the stored line without the line break written after it.
        questions.push_back(
            {journal::LineDigest(stored), Digits(key), question.multiAnswer, difficulty(random)});
    }
    // Flushing here brings out a failure to write the buffered lines while it can still be
    // reported.
    return file.flush() ? questions : std::vector<SampleQuestion>{};
}

}  // namespace

QString WriteResultsSample(const QString& folder, int questionCount, int attempts,
                           unsigned randomStart) {
    std::mt19937 random(randomStart);
    const QString testPath = QDir(folder).filePath(TestName);
    const std::vector<SampleQuestion> questions = WriteTest(testPath, questionCount, random);
    if (questions.empty()) return {};
    const QString results = QDir(folder).filePath(QStringLiteral("Пробный тест.results"));
    if (!QDir().mkpath(results)) return {};
    // The login that the reader finds as the owner of the files written here
    // (QFileInfo::owner() is empty on Windows unless NTFS is asked).
    const QString owner = examforge::FileOwner(results);

    std::normal_distribution<double> ability(0.0, 1.0);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // A fixed first start instead of the clock keeps the times and file names the same from run to
    // run.
    const QDateTime first(QDate(2026, 12, 1), QTime(9, 0), QTimeZone(3 * 3600));
    for (int a = 0; a < attempts; ++a) {
        const double theta = ability(random);
        const double kind = chance(random);
        // About 90 of 100 attempts are finished, 6 cut short and 4 left open.
        const journal::AttemptEnding ending = kind < 0.9    ? journal::AttemptEnding::Finished
                                              : kind < 0.96 ? journal::AttemptEnding::CutShort
                                                            : journal::AttemptEnding::Open;
        const QDateTime start = first.addSecs(qint64(a) * 7 * 60);
        const QString id = QStringLiteral("%1").arg(a, 6, 10, QChar(u'0'));
        // The files are the user's own; one attempt claims another login, as a
        // forged file would.
        const QString login = a == 3 ? QStringLiteral("someone-else") : owner;
        const QString host = QStringLiteral("lab-%1").arg(a % 12 + 1, 2, 10, QChar(u'0'));
        QByteArray bytes = journal::HeaderLine(
            {id,
             1,
             TestName,
             {login, QString::fromUtf8(FullNames[std::size_t(a) % std::size(FullNames)]), host},
             start});
        // An unfinished attempt stops at least one question early, but reaches the first: of 50
        // questions it has 1 to 49. A test of one question still gives 1.
        const int reached = ending == journal::AttemptEnding::Finished
                                ? questionCount
                                : 1 + int(chance(random) * (questionCount - 1));
        std::int64_t right = 0;
        for (int n = 0; n < reached; ++n) {
            const SampleQuestion& question = questions[std::size_t(n)];
            // The chance of a right answer follows the logistic curve: one half when ability
            // equals difficulty, about 0.73 when it is higher by 1.
            const bool isRight = chance(random) < 1 / (1 + std::exp(question.difficulty - theta));
            QString marks = question.key;
            // A wrong answer is drawn again until it differs from the key. With several answers
            // allowed it may also come out with no marks at all.
            while (!isRight && marks == question.key) {
                marks = question.multiAnswer ? Digits(unsigned(chance(random) * 16))
                                             : Digits(1u << unsigned(chance(random) * 4));
            }
            right += isRight;
            bytes += journal::QuestionLine({n + 1, question.digest, question.key, marks, isRight});
        }
        const QDateTime end = start.addSecs(60 * (5 + a % 30));
        if (ending == journal::AttemptEnding::Finished) {
            // Right and wrong add up to the questions reached, as the lines above record them. An
            // open attempt gets neither this line nor the one below.
            bytes += journal::FinishedLine(right, reached - right,
                                           WindowShare(right, reached - right), end);
        } else if (ending == journal::AttemptEnding::CutShort) {
            bytes += journal::CutShortLine(end);
        }
        // The name is built from the same start, host, login and id as the header line, so the two
        // agree.
        QFile file(QDir(results).filePath(journal::AttemptFileName(start, host, login, id)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    }
    return testPath;
}

}  // namespace report
