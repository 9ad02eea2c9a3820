/*
 * Writes the numbered test and counts its right answers from the same key function, so the two
 * agree.
 */
#include "runner/test_support/journal_test_files.h"

#include <string>
#include <vector>

#include "runner/test_support/test_files.h"

namespace examdesk::testing {

namespace {

// The candidate answers n % 4 + 1, and the key equals that only for multiples of 3: n = 3 has key
// 4 and answer 4, n = 4 has key 2 and answer 1.
int KeyOf(int n) { return n % 3 == 0 ? n % 4 + 1 : (n + 1) % 4 + 1; }

}  // namespace

void WriteNumberedTest(const QString& path, int count) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) {
        const std::u32string number = QString::number(n).toStdU32String();
        lines.push_back(StoredQuestion(false, U"Вопрос " + number, {U"а1", U"а2", U"а3", U"а4"},
                                       std::u32string(1, U'0' + KeyOf(n))));
    }
    WriteTestFile(path, lines);
}

bool AnsweredRight(int n) { return KeyOf(n) == n % 4 + 1; }

std::int64_t RightOf(int count) {
    std::int64_t right = 0;
    for (int n = 1; n <= count; ++n) right += AnsweredRight(n) ? 1 : 0;
    return right;
}

}  // namespace examdesk::testing
