#include "testfile/record.h"

#include "testfile/cp1251.h"

namespace testfile {

std::u32string ComposeRecord(bool multiple, std::u32string_view question,
                             const AnswerTexts& answers, std::u32string_view correctDigits) {
    std::u32string plain;
    std::size_t size = question.size() + correctDigits.size() + 7;
    for (const auto& answer : answers) size += answer.size();
    plain.reserve(size);
    plain += multiple ? U'1' : U'0';
    plain += question;
    plain += Separator;
    for (const auto& answer : answers) {
        plain += answer;
        plain += Separator;
    }
    plain += correctDigits;
    plain += Separator;
    return plain;
}

ScrambleError ScrambleCode(std::uint8_t plainCode, std::uint8_t& stored) {
    if (plainCode < ScrambleOffset) return ScrambleError::CodeBelowOffset;
    const auto lowered = static_cast<std::uint8_t>(plainCode - ScrambleOffset);
    if (lowered == '\r' || lowered == '\n') return ScrambleError::StoredAsLineBreak;
    stored = lowered;
    return ScrambleError::None;
}

ScrambleResult ScrambleRecord(std::u32string_view plain) {
    ScrambleResult result;
    result.stored.resize(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        std::uint8_t stored = 0;
        const ScrambleError error = ScrambleCode(EncodeCp1251OrQuestionMark(plain[i]), stored);
        if (error != ScrambleError::None) {
            result.stored.clear();
            result.error = error;
            result.failedAt = i;
            return result;
        }
        result.stored[i] = static_cast<char>(stored);
    }
    return result;
}

std::optional<char32_t> UnscrambleChar(std::uint8_t stored) {
    const int code = stored + ScrambleOffset;
    if (code > 255) return std::nullopt;
    return DecodeCp1251(static_cast<std::uint8_t>(code));
}

std::optional<int> StrictDigitValue(char32_t character) {
    if (character < U'0' || character > U'9') return std::nullopt;
    return static_cast<int>(character - U'0');
}

int LenientDigitValue(char32_t character) { return StrictDigitValue(character).value_or(0); }

std::optional<char32_t> RecordCursor::Mode() const {
    if (line_.empty()) return std::nullopt;
    return UnscrambleChar(static_cast<std::uint8_t>(line_.front()));
}

RecordCursor::Step RecordCursor::Next() {
    while (!damaged_ && position_ < line_.size()) {
        const std::size_t at = position_++;
        const auto plain = UnscrambleChar(static_cast<std::uint8_t>(line_[at]));
        if (!plain) {
            damaged_ = true;
            return {Status::Damaged, 0, fieldNo_, at};
        }
        if (fieldNo_ < CorrectField && *plain == Separator) {
            ++fieldNo_;
            continue;
        }
        return {Status::Character, *plain, fieldNo_, at};
    }
    return {damaged_ ? Status::Damaged : Status::End, 0, fieldNo_, position_};
}

}  // namespace testfile
