// Tests and attempts at them for the hall's tests, written as the editor and
// the runner's journal write them.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "journal/attempt.h"
#include "testfile/record.h"

namespace hall::testing {

// A question of a written test: its text, four answers and the key's digits.
struct Question {
    bool multiple = false;
    std::u32string text;
    testfile::AnswerTexts answers;
    std::u32string key;
};

// Three questions: 1 single (key 1), 2 single (key 2), 3 multiple (keys 1, 3).
std::vector<Question> ThreeQuestions();

// Writes the test; gives its stored lines. Throws on failure.
std::vector<std::string> WriteTest(const QString& path, const std::vector<Question>& questions);

// A candidate of this machine whose files are their own.
journal::Candidate OwnCandidate(const QString& anyFile, const QString& fullName);

// An attempt through the runner's journal: `marks` the digits marked for the
// first questions in order; finished when every question is marked.
void TakeTest(const QString& testPath, const std::vector<std::string>& lines,
              const std::vector<Question>& questions, const journal::Candidate& candidate,
              const std::vector<QString>& marks);

}  // namespace hall::testing
