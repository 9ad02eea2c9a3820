/*
 * Writes a small test file and then plays an attempt at it into a journal. WriteTest returns the
 * stored lines because TakeTest digests exactly those, so the two calls must get the same
 * questions in the same order.
 */
#include "hall/test_support/hall_test_files.h"

#include <QFile>
#include <cmath>
#include <stdexcept>

#include "journal/attempt_journal.h"
#include "journal/attempt_reader.h"
#include "qtcommon/platform/file_owner.h"
#include "testfile/line_io.h"
#include "testfile/record.h"

namespace hall::testing {

std::vector<Question> ThreeQuestions() {
    return {
        {false, U"Столица России?", {U"Москва", U"Казань", U"Сочи", U"Омск"}, U"1"},
        {false, U"Единица силы?", {U"Джоуль", U"Ньютон", U"Ватт", U"Паскаль"}, U"2"},
        {true, U"Какие величины векторные?", {U"скорость", U"масса", U"сила", U"время"}, U"13"},
    };
}

std::vector<std::string> WriteTest(const QString& path, const std::vector<Question>& questions) {
    std::vector<std::string> lines;
    QByteArray bytes;
    for (const Question& question : questions) {
        const auto scrambled = testfile::ScrambleRecord(testfile::ComposeRecord(
            question.multiple, question.text, question.answers, question.key));
        if (!scrambled.ok()) throw std::invalid_argument("a character cannot be stored");
        // The line is kept without its CRLF, which goes into the file only; the digest in TakeTest
        // is therefore taken without the line end.
        lines.push_back(scrambled.stored);
        bytes += QByteArray::fromStdString(scrambled.stored) + "\r\n";
    }
    QFile file(path);
    // A write that takes fewer bytes than given counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write the test file");
    }
    return lines;
}

journal::Candidate OwnCandidate(const QString& anyFile, const QString& fullName) {
    return {examforge::FileOwner(anyFile), fullName, QStringLiteral("lab-01")};
}

void TakeTest(const QString& testPath, const std::vector<std::string>& lines,
              const std::vector<Question>& questions, const journal::Candidate& candidate,
              const std::vector<QString>& marks) {
    journal::AttemptJournal journal(candidate);
    journal.begin(testPath);
    std::int64_t right = 0;
    // There may be fewer marks than questions but not more, as k also indexes questions and lines.
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const QString key = QString::fromStdU32String(questions[k].key);
        // The strings are compared as they are, so for key "13" a mark of "31" is wrong.
        const bool isRight = marks[k] == key;
        right += isRight ? 1 : 0;
        journal.graded(
            {std::int64_t(k + 1), journal::LineDigest(lines[k]), key, marks[k], isRight});
    }
    if (marks.size() < questions.size()) return;  // still running: no last line
    const auto total = std::int64_t(questions.size());
    // As the runner's window shows it: four digits, cut, not rounded.
    const double share = std::floor(1e4 * 100.0 * double(right) / double(total)) / 1e4;
    journal.finished(right, total - right,
                     QString::number(share, 'f', 4).replace(u'.', u',') + u'%');
}

}  // namespace hall::testing
