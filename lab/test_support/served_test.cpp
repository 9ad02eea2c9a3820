/*
 * Writes plain questions as a stored test file, one scrambled record to a line, and supplies a
 * small fixed set of them.
 */
#include "lab/test_support/served_test.h"

#include <filesystem>
#include <fstream>

#include "testfile/line_io.h"
#include "testfile/record.h"

namespace lab::testing {

bool WriteServedTest(const QString& path, const std::vector<PlainQuestion>& questions) {
    // By its UTF-16 name, which Windows takes whole; Linux gets it as UTF-8.
    std::ofstream out(std::filesystem::path(path.toStdU16String()), std::ios::binary);
    for (const PlainQuestion& question : questions) {
        const testfile::ScrambleResult stored = testfile::ScrambleRecord(testfile::ComposeRecord(
            question.multiple, question.text, question.answers, question.key));
        if (!stored.ok() || !testfile::WriteStoredLine(out, stored.stored)) return false;
    }
    // Closing flushes what is still buffered, so a late write error shows in fail(), as does a
    // file that never opened.
    out.close();
    return !out.fail();
}

// RightTexts in server_fixture.cpp repeats these questions and their right answers by text, so
// both must change together.
std::vector<PlainQuestion> ThreeQuestions() {
    return {
        {false, U"Столица Франции?", {U"Лион", U"Париж", U"Марсель", U"Ницца"}, U"2"},
        {true, U"Чётные числа?", {U"2", U"3", U"4", U"5"}, U"13"},
        {false, U"Сколько будет 2 + 2?", {U"1", U"2", U"3", U"4"}, U"4"},
    };
}

}  // namespace lab::testing
