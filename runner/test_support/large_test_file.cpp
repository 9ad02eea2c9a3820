/*
 * Writes a test of the requested length by repeating one stored question.
 */
#include "runner/test_support/large_test_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "runner/test_support/test_files.h"
#include "testfile/line_io.h"

namespace examdesk::bench {

void WriteLargeTest(const QString& path, std::int64_t questions) {
    // Composed once outside the loop, so memory use does not grow with the number of questions.
    const std::string line = testing::StoredQuestion(
        true, U"Какие из этих городов стоят на Волге? Отметьте все верные ответы.",
        {U"Тверь", U"Нижний Новгород", U"Пермь", U"Самара"}, U"124");
    std::ofstream out(std::filesystem::path(path.toStdU16String()),
                      std::ios::binary | std::ios::trunc);
    for (std::int64_t i = 0; i < questions; ++i) testfile::WriteStoredLine(out, line);
    // A stream stays failed after an error, so this check also catches a failed open.
    if (!out) throw std::runtime_error("cannot write the test");
}

}  // namespace examdesk::bench
