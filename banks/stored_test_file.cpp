/*
 * Converts between the stored lines of a test file and bank questions, in both directions. The
 * reader takes a line from DeviceLines, has it parsed and checked, and gives an item with either a
 * question or the refusal made from its first fault. The writer passes each question through
 * StoreQuestion, which checks the texts and the key before it composes and scrambles the record,
 * and then appends the line break. A refused question therefore never reaches the device, while a
 * failed device write is remembered and told at the end.
 */
#include "banks/stored_test_file.h"

#include "banks/formats/line_breaks.h"
#include "testfile/cp1251.h"
#include "testfile/line_io.h"
#include "testfile/record.h"

namespace banks {

using testfile::LineFault;
using testfile::LineProblem;
using testfile::StoredQuestion;

namespace {

QString FromU32(const std::u32string& text) { return QString::fromStdU32String(text); }

// A text of the test file, its line breaks CR LF as they are stored. Every
// character a stored line gives is in Windows-1251, so one UTF-16 unit: taken
// over one by one, many times faster than a UTF-32 conversion.
QString TextOfStored(const std::u32string& text) {
    // The string starts uninitialized, so the loop has to set every unit; both sizes are equal,
    // which guarantees that.
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    for (std::size_t at = 0; at < text.size(); ++at) {
        result[qsizetype(at)] = QChar(static_cast<char16_t>(text[at]));
    }
    return result;
}

}  // namespace

Refusal LineRefusal(const LineProblem& problem, const StoredQuestion& question,
                    const QByteArray& line) {
    switch (problem.fault) {
        case LineFault::Empty:
            return {RefusalCause::LineEmpty};
        case LineFault::TooLong:
            return {RefusalCause::LineTooLongToLoad};
        case LineFault::CannotUnscramble:
            // The column counts from 1, so column 1 is the byte at index 0. The cast to unsigned
            // char keeps a byte such as 0xCF at 207 instead of a negative number where char is
            // signed.
            return Refusal(RefusalCause::ByteNotUnscrambled)
                .withColumn(int(problem.column))
                .withCode(static_cast<unsigned char>(line.at(qsizetype(problem.column) - 1)));
        case LineFault::TooFewSeparators:
            return Refusal(RefusalCause::TooFewSeparators).withCount(problem.separators);
        case LineFault::ModeNotZeroOrOne:
            // The mode is a single character, so it is made into a string of length one to be
            // shown as a value.
            return Refusal(RefusalCause::ModeNotZeroOrOne)
                .withValue(FromU32(std::u32string(1, question.mode)));
        case LineFault::SingleKeyNamesNoAnswer:
            return Refusal(RefusalCause::SingleKeyNamesNoAnswer).withValue(FromU32(question.key));
        case LineFault::MultipleKeyNotAscending:
            return Refusal(RefusalCause::MultipleKeyNotAscending).withValue(FromU32(question.key));
        case LineFault::QuestionMark:
            return {RefusalCause::QuestionMarkInWord};
    }
    // Reached only when the fault equals none of the cases above.
    return {RefusalCause::LineEmpty};
}

BankQuestion ToBankQuestion(const StoredQuestion& stored) {
    BankQuestion question;
    question.text = TextOfStored(stored.question);
    for (std::size_t n = 0; n < 4; ++n) question.answers[n] = TextOfStored(stored.answers[n]);
    question.multiAnswer = stored.multiple;
    question.correct = stored.correct;
    return question;
}

namespace {

class TestFileReader : public BankReader {
  public:
    explicit TestFileReader(QIODevice& device) : lines_(device) {}

    std::optional<BankItem> next() override {
        // A false result means the end or damage. Damage is given once as an item, and
        // damageGiven_ makes the following call return nothing, so a loop over next() ends.
        if (!lines_.readLine(line_)) {
            // A damaged file ends in a refusal at the line where it was found.
            if (lines_.damage() == Damage::None || damageGiven_) return std::nullopt;
            damageGiven_ = true;
            BankItem item;
            item.line = lines_.lineNumber();
            // Damage other than LineTooLong is given as FileTooLarge.
            item.refusal =
                Refusal{lines_.damage() == Damage::LineTooLong ? RefusalCause::LineTooLong
                                                               : RefusalCause::FileTooLarge};
            return item;
        }
        // The view points into line_, so it is valid only until the next readLine changes that
        // buffer.
        const std::string_view view(line_.constData(), static_cast<std::size_t>(line_.size()));
        const StoredQuestion stored = testfile::ReadStoredQuestion(view, testfile::LineCheck);
        BankItem item;
        item.line = lines_.lineNumber();
        // An item gets either a refusal or a question, and a line with a fault is not converted.
        if (const LineProblem* fault = stored.firstFault()) {
            item.refusal = LineRefusal(*fault, stored, line_);
        } else {
            item.question = ToBankQuestion(stored);
        }
        return item;
    }

  private:
    DeviceLines lines_;
    QByteArray line_;
    bool damageGiven_ = false;
};

// Why the text `field` (0 the question, 1 to 4 an answer) cannot be stored,
// or nothing.
std::optional<Refusal> CheckText(const QString& text, int field) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        char32_t character = text[at].unicode();
        // A pair is joined so that the refusal carries the whole character: D83D DE00 becomes
        // U+1F600. No such character is in Windows-1251, so the check below returns and the low
        // half is not visited by itself.
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[at], text[at + 1]);
        }
        // The separator needs its own check, because inside a text it would split the record into
        // too many fields.
        if (character == testfile::Separator) {
            return Refusal(RefusalCause::StarInText).withField(field);
        }
        const std::optional<std::uint8_t> code = testfile::EncodeCp1251(character);
        if (!code) {
            return Refusal(RefusalCause::NotInWindows1251).withField(field).withCode(character);
        }
        // Only the error matters here; the scrambled byte is dropped, since StoreQuestion
        // scrambles the whole record later.
        std::uint8_t stored = 0;
        if (testfile::ScrambleCode(*code, stored) != testfile::ScrambleError::None) {
            return Refusal(RefusalCause::ControlCharacterInText).withField(field).withCode(*code);
        }
    }
    return std::nullopt;
}

// A checked text, every character in Windows-1251, each line break CR LF.
// One UTF-16 unit each, taken over as TextOfStored takes them back.
std::u32string StoredText(const QString& text) {
    const QString withBreaks = WithTextLineBreaks(text);
    std::u32string stored;
    // Reserved from the text after its line breaks are made CR LF, as that can be longer than the
    // original.
    stored.reserve(std::size_t(withBreaks.size()));
    for (const QChar character : withBreaks) stored += character.unicode();
    return stored;
}

}  // namespace

std::unique_ptr<BankReader> MakeTestFileReader(QIODevice& device) {
    return std::make_unique<TestFileReader>(device);
}

// storedLine is assigned only on success; with a refusal it keeps its former content.
std::optional<Refusal> StoreQuestion(const BankQuestion& question, std::string& storedLine) {
    if (auto refusal = CheckText(question.text, 0)) return refusal;
    for (int n = 0; n < 4; ++n) {
        if (auto refusal = CheckText(question.answers[static_cast<std::size_t>(n)], n + 1)) {
            return refusal;
        }
    }
    // The numbers of the correct answers in ascending order: answers 1 and 3 correct give "13".
    std::u32string digits;
    for (int n = 0; n < 4; ++n) {
        if (question.correct[static_cast<std::size_t>(n)])
            digits += static_cast<char32_t>(U'1' + n);
    }
    // The number of correct answers is checked for single-answer questions only.
    if (!question.multiAnswer && digits.size() != 1) {
        return Refusal{digits.empty() ? RefusalCause::SingleAnswerNoCorrect
                                      : RefusalCause::SingleAnswerSeveralCorrect};
    }
    testfile::AnswerTexts answers;
    for (std::size_t n = 0; n < 4; ++n) answers[n] = StoredText(question.answers[n]);
    const testfile::ScrambleResult result = testfile::ScrambleRecord(
        testfile::ComposeRecord(question.multiAnswer, StoredText(question.text), answers, digits));
    if (!result.ok()) return Refusal{RefusalCause::CannotScramble};  // CheckText let it pass
    // The length is that of the scrambled record, without the line break the writer adds
    // afterwards.
    if (result.stored.size() > testfile::LongestLoadableLine) {
        return Refusal{RefusalCause::QuestionTooLongToLoad};
    }
    storedLine = result.stored;
    return std::nullopt;
}

namespace {

class TestFileWriter : public BankWriter {
  public:
    explicit TestFileWriter(QIODevice& device) : device_(device) {}

    std::optional<Refusal> write(const BankQuestion& question, int) override {
        if (auto refusal = StoreQuestion(question, line_)) return refusal;
        line_ += testfile::LineBreak;
        // A short write or an error is no refusal of the question: it only sets failed_, which
        // stays set for finish() to report.
        if (device_.write(line_.data(), static_cast<qint64>(line_.size())) !=
            static_cast<qint64>(line_.size())) {
            failed_ = true;
        }
        return std::nullopt;
    }

    bool finish() override { return !failed_; }

  private:
    // Held by reference, so the device must outlive the writer.
    QIODevice& device_;
    std::string line_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<BankWriter> MakeTestFileWriter(QIODevice& device) {
    return std::make_unique<TestFileWriter>(device);
}

}  // namespace banks
