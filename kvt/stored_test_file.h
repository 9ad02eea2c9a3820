// Test files as kvt reads and writes them: stored lines into bank questions
// and back, with the reasons in Russian when a line or a question does not fit.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "kvt/bank.h"
#include "kvt/device_lines.h"
#include "testfile/stored_question.h"

namespace kvt {

// What a problem of a stored line means, in Russian, without its place.
QString DescribeLineProblem(const testfile::LineProblem& problem,
                            const testfile::StoredQuestion& question, const QByteArray& line);

// "FILE:LINE: " or, with a column, "FILE:LINE:COLUMN: ", as compilers write it.
QString PlaceOf(const QString& file, int line, std::size_t column = 0);

// The question of a stored line that both programs read as complete.
BankQuestion ToBankQuestion(const testfile::StoredQuestion& stored);

// Reads a test file one line at a time. A line that is not a complete
// question comes as a refusal naming its first fault.
std::unique_ptr<BankReader> MakeTestFileReader(QIODevice& device);

// The stored line of a question (without its line break), or why a test
// file cannot hold it: a "*" in a text, a character outside Windows-1251 or
// one that cannot be scrambled, a single-answer question without exactly one
// correct answer, a line too long for the editor.
std::optional<QString> StoreQuestion(const BankQuestion& question, std::string& storedLine);

// Writes questions as stored lines, each followed by CR LF.
std::unique_ptr<BankWriter> MakeTestFileWriter(QIODevice& device);

}  // namespace kvt
