#include "testfile/stored_question.h"

#include <algorithm>
#include <array>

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

// Notes a "?" that stands inside a word of a text.
class QuestionMarkNote {
  public:
    void See(const RecordCursor::Step& step, std::vector<LineProblem>& problems) {
        if (at_ != 0 && !noted_ && step.field == field_ && IsLetterOrDigit(step.character)) {
            problems.push_back({LineFault::QuestionMark, at_, 0});
            noted_ = true;
        }
        at_ = step.character == U'?' ? step.position + 1 : 0;
        field_ = step.field;
    }

  private:
    bool noted_ = false;
    std::size_t at_ = 0;  // 1-based column of a "?" just read; 0 when none
    int field_ = 0;
};

// Takes one character of the CorrectField into the key and the marks; false
// when the read ends with it.
bool TakeKeyCharacter(char32_t character, const ReadingRules& rules, StoredQuestion& question) {
    const bool answerDigit = IsAnswerDigit(character);
    if (question.multiple) {
        // Every digit 1 to 4 marks its answer; anything else is passed over.
        if (answerDigit) question.correct[character - U'1'] = true;
    } else if (rules.singleAnswerKey == SingleAnswerKey::FirstCharacter) {
        if (question.key.empty() && answerDigit) question.correct[character - U'1'] = true;
        question.key += character;
        return rules.listProblems;
    } else if (answerDigit) {
        question.correct = {};
        question.correct[character - U'1'] = true;
    } else if (character != Separator) {
        return false;
    }
    question.key += character;
    return true;
}

// Whether the whole CorrectField is the key of the question's mode: one digit
// 1 to 4, or digits 1 to 4 ascending, each once; then only "*".
void CheckKey(StoredQuestion& question) {
    const std::u32string_view field = question.key;
    if (!question.multiple) {
        if (field.empty() || !IsAnswerDigit(field.front()) || !OnlySeparatorsFrom(field, 1)) {
            question.problems.push_back({LineFault::SingleKeyNamesNoAnswer, 0, CorrectField});
        }
        return;
    }
    std::size_t digits = 0;
    char32_t last = U'0';
    bool ascending = true;
    while (digits < field.size() && field[digits] != Separator) {
        ascending = ascending && IsAnswerDigit(field[digits]) && field[digits] > last;
        last = field[digits];
        ++digits;
    }
    if (!ascending || !OnlySeparatorsFrom(field, digits)) {
        question.problems.push_back({LineFault::MultipleKeyNotAscending, 0, CorrectField});
    }
}

}  // namespace

StoredQuestion ReadStoredQuestion(std::string_view storedLine, const ReadingRules& rules) {
    StoredQuestion question;
    const auto note = [&](LineFault fault, std::size_t column, int separators = 0) {
        if (rules.listProblems) question.problems.push_back({fault, column, separators});
    };
    const auto unreadable = [&](LineFault fault, std::size_t column) {
        note(fault, column);
        question.refused = rules.unreadable == OnUnreadable::RefuseLine;
    };
    if (storedLine.empty()) {
        unreadable(LineFault::Empty, 0);
        return question;
    }
    if (storedLine.size() > LongestLoadableLine) note(LineFault::TooLong, 0);
    RecordCursor cursor(storedLine);
    const std::optional<char32_t> mode = cursor.Mode();
    if (!mode) {
        unreadable(LineFault::CannotUnscramble, 1);
        return question;
    }
    question.mode = *mode;
    question.multiple = LenientDigitValue(*mode) != 0;
    if (*mode != U'0' && *mode != U'1') note(LineFault::ModeNotZeroOrOne, 1);
    if (!StrictDigitValue(*mode) && rules.modeNotADigit != OnModeNotADigit::ReadAsSingle) {
        question.refused = rules.modeNotADigit == OnModeNotADigit::RefuseLine;
        return question;
    }

    const std::array<std::u32string*, CorrectField> texts = {
        &question.question, &question.answers[0], &question.answers[1], &question.answers[2],
        &question.answers[3]};
    const bool listProblems = rules.listProblems;
    QuestionMarkNote questionMarks;
    for (RecordCursor::Step step = cursor.Next();; step = cursor.Next()) {
        if (step.status == RecordCursor::Status::Damaged) {
            question.fieldNo = cursor.fieldNo();
            unreadable(LineFault::CannotUnscramble, step.position + 1);
            return question;
        }
        if (step.status == RecordCursor::Status::End) break;
        if (step.field == CorrectField) {
            if (!TakeKeyCharacter(step.character, rules, question)) break;
            continue;
        }
        if (listProblems) questionMarks.See(step, question.problems);
        *texts[step.field] += step.character;
    }
    question.fieldNo = cursor.fieldNo();
    if (question.fieldNo < CorrectField) {
        note(LineFault::TooFewSeparators, 0, question.fieldNo);
        return question;
    }
    if (rules.listProblems) CheckKey(question);
    if (!question.key.empty() && question.key.back() == Separator) question.key.pop_back();
    return question;
}

}  // namespace testfile
