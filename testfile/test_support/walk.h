// Test helpers: a stored line walked to the end, and plain texts as bytes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "testfile/record.h"

namespace testfile::test_support {

// Everything RecordCursor gives for one stored line.
struct WalkedLine {
    std::optional<char32_t> mode;
    std::array<std::u32string, 6> fields;  // 0 question, 1 to 4 answers, 5 CorrectField
    bool damaged = false;
    std::size_t damagedAt = 0;
};

inline WalkedLine Walk(std::string_view storedLine) {
    WalkedLine walked;
    RecordCursor cursor(storedLine);
    walked.mode = cursor.Mode();
    for (auto step = cursor.Next();; step = cursor.Next()) {
        if (step.status == RecordCursor::Status::Character) {
            walked.fields[static_cast<std::size_t>(step.field)] += step.character;
            continue;
        }
        walked.damaged = step.status == RecordCursor::Status::Damaged;
        if (walked.damaged) walked.damagedAt = step.position;
        break;
    }
    return walked;
}

// The stored line of a plain text that the test knows to be storable.
inline std::string Stored(std::u32string_view plain) {
    const ScrambleResult result = ScrambleRecord(plain);
    EXPECT_TRUE(result.ok()) << "refused at " << result.failedAt;
    return result.stored;
}

}  // namespace testfile::test_support
