// Why a question bank's reader or writer refuses something, as a value: the
// cause and the details it names. banks/refusal_texts.h says it in Russian.
#pragma once

#include <QString>
#include <utility>

namespace banks {

enum class RefusalCause {
    // Readers of any format that gives each answer a part of the mark.
    AnswerCount,  // count: the answers read
    PartOfMark,   // field: the answer; percent: the part of the mark it earns
    // Aiken.
    AikenNoKeyLine,
    AikenQuestionOnManyLines,
    AikenNotAnswerLine,     // line: the line that is neither
    AikenLetterOutOfOrder,  // value: the answer's letter
    AikenAnswerCount,       // count
    AikenKeyNotALetter,     // value: what follows "ANSWER:"
    // CSV.
    CsvQuoteNotClosed,
    CsvFieldCount,         // count
    CsvCorrectNotNumbers,  // value: the field correct
    // GIFT.
    GiftTitleNotClosed,
    GiftDescription,
    GiftBraceNotClosed,
    GiftEssay,
    GiftNumerical,
    GiftMatching,
    GiftTrueFalse,
    GiftShortAnswer,
    GiftWeightNotRead,
    // Moodle XML.
    XmlRootNotQuiz,  // value: the root element's name
    XmlCutShort,
    XmlError,           // column; value: the XML reader's own words
    XmlNotMultichoice,  // value: the question's type
    // A stored line of a test file, by its first fault (testfile::LineFault).
    LineEmpty,
    LineTooLongToLoad,
    ByteNotUnscrambled,       // code: the byte
    TooFewSeparators,         // count: the separators the line holds
    ModeNotZeroOrOne,         // value: the mode as written (also CSV's field mode)
    SingleKeyNamesNoAnswer,   // value: the key
    MultipleKeyNotAscending,  // value: the key
    QuestionMarkInWord,
    // A device found damaged (banks::Damage).
    LineTooLong,
    FileTooLarge,
    // Writers.
    AikenNoMultipleAnswers,
    AikenNotOneCorrect,
    AikenTextOnManyLines,
    AikenTextReadOtherwise,
    AikenAnswerSpaces,          // field: the answer
    SingleAnswerNotOneCorrect,  // count: its correct answers; value: the format's name
    GiftNoCorrectAnswer,        // a multiple-answer question without a correct answer
    MoodleXmlNoCorrectAnswer,
    XmlControlCharacter,  // code
    // The test file's writer.
    StarInText,              // field
    NotInWindows1251,        // field; code: the character
    ControlCharacterInText,  // field; code: its Windows-1251 code
    SingleAnswerNoCorrect,
    SingleAnswerSeveralCorrect,
    CannotScramble,
    QuestionTooLongToLoad,
};

// A refusal and the details its cause names, e.g.
// Refusal(RefusalCause::CsvFieldCount).withCount(5).
struct Refusal {
    Refusal(RefusalCause why) : cause(why) {}  // implicit: a cause alone is a refusal

    Refusal withCount(int n) const { return with(&Refusal::count, n); }
    Refusal withField(int n) const { return with(&Refusal::field, n); }
    Refusal withLine(int n) const { return with(&Refusal::line, n); }
    Refusal withColumn(int n) const { return with(&Refusal::column, n); }
    Refusal withCode(char32_t c) const { return with(&Refusal::code, c); }
    Refusal withPercent(double p) const { return with(&Refusal::percent, p); }
    Refusal withValue(const QString& v) const { return with(&Refusal::value, v); }

    bool operator==(const Refusal&) const = default;

    RefusalCause cause;
    int count = 0;       // answers, fields, separators or correct answers counted
    int field = 0;       // the text: 0 the question, 1 to 4 an answer
    int line = 0;        // a line of the input the cause names
    int column = 0;      // a column of the line
    char32_t code = 0;   // a character or a byte
    double percent = 0;  // a part of the mark
    QString value;       // what the input holds, as it holds it

  private:
    template <typename T>
    Refusal with(T Refusal::*detail, T value) const {
        Refusal refusal = *this;
        refusal.*detail = std::move(value);
        return refusal;
    }
};

}  // namespace banks
