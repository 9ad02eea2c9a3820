#include "testfile/stored_question.h"

#include <algorithm>

#include "testfile/record.h"

namespace testfile {

const LineProblem* StoredQuestion::firstFault() const {
    const auto fault = std::find_if(problems.begin(), problems.end(), [](const LineProblem& p) {
        return p.fault != LineFault::QuestionMark;
    });
    return fault == problems.end() ? nullptr : &*fault;
}

namespace {

bool IsAnswerDigit(char32_t character) { return character >= U'1' && character <= U'4'; }

// Letters and digits of the texts that Windows-1251 holds: a "?" right before
// one stands inside a word, where a question ends in none.
bool IsLetterOrDigit(char32_t character) {
    return (character >= U'0' && character <= U'9') || (character >= U'A' && character <= U'Z') ||
           (character >= U'a' && character <= U'z') ||
           (character >= U'\u0400' && character <= U'\u04FF');
}

// Only "*" after the first `from` characters of the key, as both programs
// pass over them.
bool OnlySeparatorsFrom(std::u32string_view field, std::size_t from) {
    return std::all_of(field.begin() + static_cast<std::ptrdiff_t>(from), field.end(),
                       [](char32_t character) { return character == Separator; });
}

// Checks the CorrectField (everything after the fifth separator) and marks
// the answers it names as the runner reads them.
void ReadKey(std::u32string_view field, StoredQuestion& question) {
    if (!question.multiple) {
        if (!field.empty() && IsAnswerDigit(field.front())) {
            question.correct[field.front() - U'1'] = true;
        }
        if (field.empty() || !IsAnswerDigit(field.front()) || !OnlySeparatorsFrom(field, 1)) {
            question.problems.push_back({LineFault::SingleKeyNamesNoAnswer, 0, 5});
        }
        return;
    }
    std::size_t digits = 0;
    char32_t last = U'0';
    bool ascending = true;
    for (const char32_t character : field) {
        if (IsAnswerDigit(character)) question.correct[character - U'1'] = true;
    }
    while (digits < field.size() && field[digits] != Separator) {
        ascending = ascending && IsAnswerDigit(field[digits]) && field[digits] > last;
        last = field[digits];
        ++digits;
    }
    if (!ascending || !OnlySeparatorsFrom(field, digits)) {
        question.problems.push_back({LineFault::MultipleKeyNotAscending, 0, 5});
    }
}

}  // namespace

StoredQuestion ReadStoredQuestion(std::string_view storedLine) {
    StoredQuestion question;
    if (storedLine.empty()) {
        question.problems.push_back({LineFault::Empty, 0, 0});
        return question;
    }
    if (storedLine.size() > LongestLoadableLine) {
        question.problems.push_back({LineFault::TooLong, 0, 0});
    }
    RecordCursor cursor(storedLine);
    const std::optional<char32_t> mode = cursor.Mode();
    if (!mode) {
        question.problems.push_back({LineFault::CannotUnscramble, 1, 0});
        return question;
    }
    question.mode = *mode;
    // As the runner reads it: any digit but 0 is multiple, anything else single.
    question.multiple = LenientDigitValue(*mode) != 0;
    if (*mode != U'0' && *mode != U'1') {
        question.problems.push_back({LineFault::ModeNotZeroOrOne, 1, 0});
    }
    std::u32string key;
    bool questionMarkNoted = false;
    std::size_t questionMarkAt = 0;  // 1-based column of a "?" just read; 0 when none
    int questionMarkField = 0;
    for (RecordCursor::Step step = cursor.Next();; step = cursor.Next()) {
        if (step.status == RecordCursor::Status::Damaged) {
            question.problems.push_back({LineFault::CannotUnscramble, step.position + 1, 0});
            return question;
        }
        if (step.status == RecordCursor::Status::End) break;
        if (step.field == CorrectField) {
            key += step.character;
            continue;
        }
        if (questionMarkAt != 0 && !questionMarkNoted && step.field == questionMarkField &&
            IsLetterOrDigit(step.character)) {
            question.problems.push_back({LineFault::QuestionMark, questionMarkAt, 0});
            questionMarkNoted = true;
        }
        questionMarkAt = step.character == U'?' ? step.position + 1 : 0;
        questionMarkField = step.field;
        (step.field == QuestionField ? question.question : question.answers[step.field - 1]) +=
            step.character;
    }
    if (cursor.FieldNo() < CorrectField) {
        question.problems.push_back({LineFault::TooFewSeparators, 0, cursor.FieldNo()});
        return question;
    }
    ReadKey(key, question);
    if (!key.empty() && key.back() == Separator) key.pop_back();
    question.key = std::move(key);
    return question;
}

}  // namespace testfile
