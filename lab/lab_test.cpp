/*
 * Reads a test file line by line and turns each line the reading rules accept into a question with
 * its key. The rules for a first line hold until one question is accepted, and a refusal before
 * that ends the whole read, while later refused lines are skipped. The result is a test with at
 * least one question, or nothing.
 */
#include "lab/lab_test.h"

#include <QFileInfo>
#include <istream>
#include <memory>
#include <new>
#include <string>

#include "journal/attempt_reader.h"
#include "qtcommon/platform/readable_file.h"
#include "testfile/line_io.h"
#include "testfile/stored_question.h"

namespace lab {

namespace {

QString ToQString(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

LabQuestion QuestionOf(testfile::StoredQuestion read, std::int64_t line,
                       const std::string& stored) {
    LabQuestion question;
    question.line = line;
    // Taken from the line as stored, not from the decoded question.
    question.digest = journal::LineDigest(stored);
    question.multiple = read.multiple;
    question.text = ToQString(read.question);
    for (std::size_t n = 0; n < read.answers.size(); ++n) {
        question.answers[n] = ToQString(read.answers[n]);
    }
    question.correct = read.correct;
    return question;
}

}  // namespace

std::optional<LabTest> ReadLabTest(const QString& path) {
    const std::unique_ptr<std::istream> stream = examforge::OpenForSharedReading(path);
    if (!stream) return std::nullopt;
    testfile::LineReader lines(*stream);
    LabTest test;
    test.path = path;
    test.title = QFileInfo(path).completeBaseName();
    std::string stored;
    std::int64_t lineNumber = 0;
    try {
        while (lines.ReadLine(stored)) {
            // Counted before empty lines are skipped, so that the number is the line's place in
            // the file: a question after one empty line has number 2.
            ++lineNumber;
            if (stored.empty()) continue;  // empty lines are no questions
            const testfile::ReadingRules& rules =
                test.questions.empty() ? testfile::RunnerFirstLine : testfile::RunnerLaterLine;
            testfile::StoredQuestion read = testfile::ReadStoredQuestion(stored, rules);
            if (!read.refused) {
                test.questions.push_back(QuestionOf(std::move(read), lineNumber, stored));
            } else if (test.questions.empty()) {
                return std::nullopt;
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory on a huge line or file is treated as a test that cannot be read;
        // the questions gathered so far are dropped.
        return std::nullopt;
    }
    // Reached with no questions when the file is empty or has nothing but empty lines.
    if (test.questions.empty()) return std::nullopt;
    return test;
}

}  // namespace lab
