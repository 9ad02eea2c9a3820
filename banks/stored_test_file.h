// Test files as banks read and write them: stored lines into bank questions
// and back, with the cause when a line or a question does not fit.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "banks/bank.h"
#include "banks/device_lines.h"
#include "testfile/stored_question.h"

namespace banks {

// A problem of a stored line as a refusal, with what the line holds there.
Refusal LineRefusal(const testfile::LineProblem& problem, const testfile::StoredQuestion& question,
                    const QByteArray& line);

// The question of a stored line that both programs read as complete.
BankQuestion ToBankQuestion(const testfile::StoredQuestion& stored);

// Reads a test file one line at a time. A line that is not a complete
// question comes as a refusal naming its first fault.
std::unique_ptr<BankReader> MakeTestFileReader(QIODevice& device);

// The stored line of a question (without its line break), or why a test
// file cannot hold it: a "*" in a text, a character outside Windows-1251 or
// one that cannot be scrambled, a single-answer question without exactly one
// correct answer, a line too long for the editor.
std::optional<Refusal> StoreQuestion(const BankQuestion& question, std::string& storedLine);

// Writes questions as stored lines, each followed by CR LF.
std::unique_ptr<BankWriter> MakeTestFileWriter(QIODevice& device);

}  // namespace banks
