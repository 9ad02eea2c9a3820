// A test file written for the server's tests, from plain questions.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

namespace lab::testing {

struct PlainQuestion {
    bool multiple = false;
    std::u32string text;
    std::array<std::u32string, 4> answers;
    std::u32string key;  // the correct answers' digits, "2" or "13"
};

// Writes the questions as a test file; false when it cannot.
bool WriteServedTest(const QString& path, const std::vector<PlainQuestion>& questions);

// Three questions: single (answer 2 right), multiple (1 and 3), single (4).
std::vector<PlainQuestion> ThreeQuestions();

}  // namespace lab::testing
