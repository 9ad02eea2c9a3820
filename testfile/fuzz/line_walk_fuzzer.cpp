// Any bytes as a test file: read line by line, every line walked field by
// field. Beyond crashes and sanitizer reports, it checks that the reader gives
// exactly the bytes of the file, that the walk agrees with UnscrambleChar, and
// that ScrambleRecord stores the walked text as its characters one by one would.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzzing/require.h"
#include "testfile/cp1251.h"
#include "testfile/line_io.h"
#include "testfile/record.h"

namespace {

using testfile::RecordCursor;

using fuzzing::Require;

// Whether ScrambleRecord gives back exactly this stored byte from its plain form.
bool StoresBackAlike(std::uint8_t stored) {
    const auto plain = testfile::UnscrambleChar(stored);
    if (!plain || *plain == testfile::ReplacementCharacter) return false;
    std::uint8_t again = 0;
    return testfile::ScrambleCode(testfile::EncodeCp1251(*plain).value(), again) ==
               testfile::ScrambleError::None &&
           again == stored;
}

// ScrambleRecord against the plain definition: each character on its own,
// the first refusal reported.
void CheckScramble(std::u32string_view plain) {
    const auto result = testfile::ScrambleRecord(plain);
    std::string stored;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        std::uint8_t code = 0;
        const auto error =
            testfile::ScrambleCode(testfile::EncodeCp1251OrQuestionMark(plain[i]), code);
        if (error != testfile::ScrambleError::None) {
            Require(result.error == error && result.failedAt == i && result.stored.empty());
            return;
        }
        stored += static_cast<char>(code);
    }
    Require(result.ok() && result.stored == stored);
}

void CheckWalk(std::string_view line) {
    RecordCursor cursor(line);
    const auto mode = cursor.Mode();
    Require(mode.has_value() == (!line.empty() && testfile::UnscrambleChar(line[0]).has_value()));

    // The plain text again, separators included, to be scrambled back.
    std::u32string plain;
    if (mode) plain += *mode;
    bool storesBack = !line.empty() && StoresBackAlike(line[0]);
    std::size_t next = 1;  // the first position the walk has not given yet
    int field = 0;
    RecordCursor::Step step = cursor.Next();
    for (; step.status == RecordCursor::Status::Character; step = cursor.Next()) {
        Require(step.position >= next && step.position < line.size());
        Require(step.field >= field && step.field <= testfile::CorrectField);
        // The positions passed over are the separators that ended a field.
        Require(static_cast<std::size_t>(step.field - field) == step.position - next);
        plain.append(step.position - next, testfile::Separator);
        Require(testfile::UnscrambleChar(line[step.position]) == step.character);
        Require(step.field == testfile::CorrectField || step.character != testfile::Separator);
        plain += step.character;
        storesBack = storesBack && StoresBackAlike(line[step.position]);
        next = step.position + 1;
        field = step.field;
    }
    if (step.status == RecordCursor::Status::Damaged) {
        Require(step.position >= next && step.position < line.size());
        Require(!testfile::UnscrambleChar(line[step.position]));
        storesBack = false;
    } else {
        Require(step.status == RecordCursor::Status::End);
        Require(static_cast<std::size_t>(step.field - field) ==
                line.size() - std::min(next, line.size()));
        plain.append(line.size() - std::min(next, line.size()), testfile::Separator);
    }
    Require(cursor.fieldNo() == step.field);
    Require(cursor.Next().status == step.status);  // the walk stays at its end

    CheckScramble(plain);
    if (storesBack) Require(testfile::ScrambleRecord(plain).stored == line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    testfile::LineReader reader(in);
    std::string line;
    std::size_t consumed = 0;
    while (!reader.AtEnd()) {
        Require(reader.ReadLine(line));
        Require(bytes.compare(consumed, line.size(), line) == 0);
        consumed += line.size();
        // What follows a line is its break: LF, CR LF, or the end (a CR there
        // is taken as the start of a break).
        const std::string_view rest = std::string_view(bytes).substr(consumed);
        if (rest.starts_with("\r\n")) {
            consumed += 2;
        } else if (rest.starts_with('\n') || rest == "\r") {
            consumed += 1;
        } else {
            Require(rest.empty());
        }
        CheckWalk(line);
    }
    Require(consumed == size);
    Require(!reader.ReadLine(line) && line.empty());

    // The same bytes as a plain text, two bytes a character: the first picks
    // a Unicode page (those of the code page and one without), the second the
    // character in it; so every refusal and every edge of the code page is near.
    constexpr char32_t pages[] = {0x0000, 0x0400, 0x2000, 0x2100, 0x4E00};
    std::u32string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text += pages[data[i] % std::size(pages)] + data[i + 1];
    }
    CheckScramble(text);
    return 0;
}
