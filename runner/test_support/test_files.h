// Test files for the runner's tests, written with the test-file library.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "testfile/record.h"

namespace examdesk::testing {

// The stored line of a plain record text, which may be malformed on purpose.
// Throws when a character cannot be stored.
std::string StoredLine(std::u32string_view plain);

// The stored line of a well-formed question.
std::string StoredQuestion(bool multiple, std::u32string_view question,
                           const testfile::AnswerTexts& answers, std::u32string_view correctDigits);

// The line with the byte at `at` replaced, e.g. by one that cannot be
// unscrambled.
std::string WithByteAt(std::string line, std::size_t at, char byte);

// Writes the stored lines, each followed by CR LF. Throws on failure.
void WriteTestFile(const QString& path, const std::vector<std::string>& storedLines);

// Writes the bytes as they are.
void WriteRawFile(const QString& path, std::string_view bytes);

}  // namespace examdesk::testing
