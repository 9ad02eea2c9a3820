// The test that the journal tests take: numbered single-answer questions,
// and the counts a candidate who answers question n with answer n mod 4 + 1
// gets on it.
#pragma once

#include <QString>
#include <cstdint>

namespace examdesk::testing {

// Writes a test of `count` questions, "Вопрос 1" to "Вопрос count", to path.
void WriteNumberedTest(const QString& path, int count);

// Whether question n, answered with n mod 4 + 1, is right: every third is.
bool AnsweredRight(int n);

// The questions of a numbered test answered right, out of the first count.
std::int64_t RightOf(int count);

}  // namespace examdesk::testing
