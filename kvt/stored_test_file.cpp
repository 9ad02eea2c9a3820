/*
 * Converts between the scrambled, star-separated lines of a test file and BankQuestion. Reading
 * takes a line from DeviceLines, has testfile::ReadStoredQuestion split and check it, and yields a
 * question or a refusal in Russian. Writing checks the texts first, then composes, scrambles and
 * measures the record. That order matters: StoredText takes over one UTF-16 unit at a time and
 * relies on CheckText having refused what does not fit.
 */
#include "kvt/stored_test_file.h"

#include "kvt/formats/line_breaks.h"
#include "testfile/cp1251.h"
#include "testfile/line_io.h"
#include "testfile/record.h"

namespace kvt {

using testfile::LineFault;
using testfile::LineProblem;
using testfile::StoredQuestion;

namespace {

QString FromU32(const std::u32string& text) { return QString::fromStdU32String(text); }

// A text of the test file, its line breaks CR LF as they are stored. Every
// character a stored line gives is in Windows-1251, so one UTF-16 unit: taken
// over one by one, many times faster than a UTF-32 conversion.
QString TextOfStored(const std::u32string& text) {
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    for (std::size_t at = 0; at < text.size(); ++at) {
        result[qsizetype(at)] = QChar(static_cast<char16_t>(text[at]));
    }
    return result;
}

}  // namespace

// The message takes its details from three places: the separator count and column from `problem`,
// the mode and key from `question`, and a byte that failed from the raw `line`. So `line` has to
// be the very one `question` was read from.
QString DescribeLineProblem(const LineProblem& problem, const StoredQuestion& question,
                            const QByteArray& line) {
    switch (problem.fault) {
        case LineFault::Empty:
            return QStringLiteral("пустая строка, в ней нет вопроса");
        case LineFault::TooLong:
            return QStringLiteral("строка длиннее %1 знаков, редактор её не загрузит")
                .arg(testfile::LongestLoadableLine);
        case LineFault::CannotUnscramble: {
            // Columns count from 1, so column 5 is line.at(4). The cast keeps a byte from 0x80 up
            // from turning negative where char is signed.
            const auto byte = static_cast<unsigned char>(line.at(qsizetype(problem.column) - 1));
            const QString hex = QString::number(byte, 16).toUpper().rightJustified(2, u'0');
            return QStringLiteral("байт 0x%1 не расшифровывается").arg(hex);
        }
        case LineFault::TooFewSeparators:
            return QStringLiteral(
                       "в строке %1 из пяти разделителей «*»: она кончается раньше ключа")
                .arg(problem.separators);
        case LineFault::ModeNotZeroOrOne:
            return QStringLiteral("режим «%1» — не 0 и не 1")
                .arg(FromU32(std::u32string(1, question.mode)));
        case LineFault::SingleKeyNamesNoAnswer:
            return QStringLiteral("ключ «%1» вопроса с одним ответом не называет ответ от 1 до 4")
                .arg(FromU32(question.key));
        case LineFault::MultipleKeyNotAscending:
            return QStringLiteral(
                       "ключ «%1» вопроса с несколькими ответами — не цифры от 1 до 4 по "
                       "возрастанию без повторов")
                .arg(FromU32(question.key));
        case LineFault::QuestionMark:
            return QStringLiteral(
                "«?» внутри слова: возможно, здесь был знак, которого нет в кодировке "
                "Windows-1251");
    }
    return {};
}

// Column 0 stands for no column, since real ones start at 1.
QString PlaceOf(const QString& file, int line, std::size_t column) {
    if (column == 0) return QStringLiteral("%1:%2: ").arg(file).arg(line);
    return QStringLiteral("%1:%2:%3: ").arg(file).arg(line).arg(column);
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

    // A faulty line does not end the reading: its item carries a refusal, and the next call goes
    // on with the line after it. Only nullopt is the end.
    std::optional<BankItem> next() override {
        // False means either the end or damage. Damage becomes one last refusal, and damageGiven_
        // makes the call after it return nullopt, so a caller looping until then gets the refusal
        // once.
        if (!lines_.readLine(line_)) {
            // A damaged file ends in a refusal at the line where it was found.
            if (lines_.damage().isEmpty() || damageGiven_) return std::nullopt;
            damageGiven_ = true;
            BankItem item;
            item.line = lines_.lineNumber();
            item.refusal = lines_.damage();
            return item;
        }
        const std::string_view view(line_.constData(), static_cast<std::size_t>(line_.size()));
        const StoredQuestion stored = testfile::ReadStoredQuestion(view, testfile::LineCheck);
        BankItem item;
        item.line = lines_.lineNumber();
        // Only a line without a fault fills item.question; the other kind fills item.refusal
        // instead.
        if (const LineProblem* fault = stored.firstFault()) {
            item.refusal = DescribeLineProblem(*fault, stored, line_);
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

// Index 0 is the question and index n the answer n, the numbering StoreQuestion uses when it calls
// CheckText.
const char* const TextNames[] = {"вопроса", "ответа 1", "ответа 2", "ответа 3", "ответа 4"};

// Why a text cannot be stored, or nothing.
std::optional<QString> CheckText(const QString& text, int index) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        char32_t character = text[at].unicode();
        // A surrogate pair is joined so that the message names the real character: D83D DE00 is
        // reported as U+1F600. The loop need not skip the second half, since no character beyond
        // U+FFFF is in Windows-1251 and the function returns at once.
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[at], text[at + 1]);
        }
        // Tested apart from the encoding, which "*" would pass: inside a text it would be read
        // back as the end of a field.
        if (character == testfile::Separator) {
            return QStringLiteral("в тексте %1 знак «*»: тестовый файл делит им поля")
                .arg(QString::fromUtf8(TextNames[index]));
        }
        const std::optional<std::uint8_t> code = testfile::EncodeCp1251(character);
        if (!code) {
            const QString shown = QString::fromStdU32String(std::u32string(1, character));
            return QStringLiteral(
                       "в тексте %1 знак «%2» (U+%3), которого нет в кодировке Windows-1251")
                .arg(QString::fromUtf8(TextNames[index]), shown)
                .arg(QString::number(static_cast<uint>(character), 16)
                         .toUpper()
                         .rightJustified(4, u'0'));
        }
        std::uint8_t stored = 0;
        // Only the verdict counts here; the scrambled byte is thrown away and made again when the
        // whole record is scrambled.
        if (testfile::ScrambleCode(*code, stored) != testfile::ScrambleError::None) {
            return QStringLiteral(
                       "в тексте %1 управляющий знак с кодом %2, тестовый файл не может его "
                       "хранить")
                .arg(QString::fromUtf8(TextNames[index]))
                .arg(*code);
        }
    }
    return std::nullopt;
}

// A checked text, every character in Windows-1251, each line break CR LF.
// One UTF-16 unit each, taken over as TextOfStored takes them back.
std::u32string StoredText(const QString& text) {
    const QString withBreaks = WithTextLineBreaks(text);
    std::u32string stored;
    stored.reserve(std::size_t(withBreaks.size()));
    for (const QChar character : withBreaks) stored += character.unicode();
    return stored;
}

}  // namespace

std::unique_ptr<BankReader> MakeTestFileReader(QIODevice& device) {
    return std::make_unique<TestFileReader>(device);
}

// `storedLine` is assigned only on success; on a refusal it keeps what it held.
std::optional<QString> StoreQuestion(const BankQuestion& question, std::string& storedLine) {
    if (auto refusal = CheckText(question.text, 0)) return refusal;
    for (int n = 0; n < 4; ++n) {
        if (auto refusal = CheckText(question.answers[static_cast<std::size_t>(n)], n + 1)) {
            return refusal;
        }
    }
    // Gathered in the order of the answers, so the key is ascending and without repeats: answers 1
    // and 3 give "13".
    std::u32string digits;
    for (int n = 0; n < 4; ++n) {
        if (question.correct[static_cast<std::size_t>(n)])
            digits += static_cast<char32_t>(U'1' + n);
    }
    if (!question.multiAnswer && digits.size() != 1) {
        return digits.empty()
                   ? QStringLiteral("у вопроса с одним ответом не отмечен верный ответ")
                   : QStringLiteral("у вопроса с одним ответом отмечено несколько верных ответов");
    }
    testfile::AnswerTexts answers;
    for (std::size_t n = 0; n < 4; ++n) answers[n] = StoredText(question.answers[n]);
    const testfile::ScrambleResult result = testfile::ScrambleRecord(
        testfile::ComposeRecord(question.multiAnswer, StoredText(question.text), answers, digits));
    if (!result.ok()) return QStringLiteral("вопрос нельзя зашифровать");  // CheckText let it pass
    // Measured without the CR LF, which the writer adds later; a line of exactly the limit passes.
    if (result.stored.size() > testfile::LongestLoadableLine) {
        return QStringLiteral("вопрос длиннее %1 знаков, редактор его не загрузит")
            .arg(testfile::LongestLoadableLine);
    }
    storedLine = result.stored;
    return std::nullopt;
}

namespace {

class TestFileWriter : public BankWriter {
  public:
    explicit TestFileWriter(QIODevice& device) : device_(device) {}

    // A refusal leaves the device untouched. A failed or short write is no refusal: it sets
    // failed_, which stays set, and comes out through finish().
    std::optional<QString> write(const BankQuestion& question, int) override {
        if (auto refusal = StoreQuestion(question, line_)) return refusal;
        line_ += testfile::LineBreak;
        if (device_.write(line_.data(), static_cast<qint64>(line_.size())) !=
            static_cast<qint64>(line_.size())) {
            failed_ = true;
        }
        return std::nullopt;
    }

    bool finish() override { return !failed_; }

  private:
    // Held by reference: the device has to outlive the writer.
    QIODevice& device_;
    std::string line_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<BankWriter> MakeTestFileWriter(QIODevice& device) {
    return std::make_unique<TestFileWriter>(device);
}

}  // namespace kvt
