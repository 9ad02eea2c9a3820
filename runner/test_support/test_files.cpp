/*
 * Builds stored lines and writes them to disk for tests. StoredQuestion composes a record and
 * passes it to StoredLine for scrambling; WriteTestFile takes the resulting lines, while
 * WriteRawFile takes bytes in any form. Failures throw, so a test does not carry on with a file
 * that could not be written.
 */
#include "runner/test_support/test_files.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "testfile/line_io.h"

namespace examdesk::testing {

namespace {

std::ofstream OpenForWriting(const QString& path) {
    // Binary mode stops Windows from expanding line feeds, and the UTF-16 path keeps Cyrillic file
    // names intact.
    std::ofstream out(std::filesystem::path(path.toStdU16String()),
                      std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write the test file");
    return out;
}

}  // namespace

std::string StoredLine(std::u32string_view plain) {
    const auto scrambled = testfile::ScrambleRecord(plain);
    if (!scrambled.ok()) throw std::invalid_argument("a character cannot be stored");
    return scrambled.stored;
}

std::string StoredQuestion(bool multiple, std::u32string_view question,
                           const testfile::AnswerTexts& answers,
                           std::u32string_view correctDigits) {
    return StoredLine(testfile::ComposeRecord(multiple, question, answers, correctDigits));
}

std::string WithByteAt(std::string line, std::size_t at, char byte) {
    // The line is the function's own copy, and at() throws std::out_of_range for a position past
    // its end.
    line.at(at) = byte;
    return line;
}

void WriteTestFile(const QString& path, const std::vector<std::string>& storedLines) {
    std::ofstream out = OpenForWriting(path);
    for (const auto& line : storedLines) {
        if (!testfile::WriteStoredLine(out, line)) throw std::runtime_error("write failed");
    }
}

void WriteRawFile(const QString& path, std::string_view bytes) {
    std::ofstream out = OpenForWriting(path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("write failed");
}

}  // namespace examdesk::testing
