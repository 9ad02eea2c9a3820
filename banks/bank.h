// A question bank as the programs convert it: questions in, questions out, one
// at a time, so that neither side holds the whole bank.
#pragma once

#include <QIODevice>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "banks/refusal.h"

namespace banks {

// One multiple-choice question as a bank holds it, before it is checked
// against what a test file can hold.
struct BankQuestion {
    QString text;
    std::array<QString, 4> answers;
    bool multiAnswer = false;
    std::array<bool, 4> correct{};  // answer n is correct[n - 1]
};

// Decoded input text, a line at a time, without the line ending (LF or CR LF).
class InputText {
  public:
    virtual ~InputText() = default;
    // The next line; nothing at the end of the input.
    virtual std::optional<QString> readLine() = 0;
    // The 1-based number of the line last read (0 before the first).
    virtual int lineNumber() const = 0;
};

// What a reader gives: a question, or a refusal of something in the input that
// a test file cannot hold. `line` is where the question or refusal starts.
struct BankItem {
    int line = 0;
    std::optional<BankQuestion> question;
    std::optional<Refusal> refusal;  // set when there is no question
};

// Reads a bank in one format from decoded text.
class BankReader {
  public:
    virtual ~BankReader() = default;
    // The next question or refusal; nothing at the end of the input.
    virtual std::optional<BankItem> next() = 0;
};

// Writes questions in one format, as UTF-8, to a device.
class BankWriter {
  public:
    virtual ~BankWriter() = default;
    // Writes question `number` (1-based); returns why, and writes nothing,
    // when the format cannot say this question.
    virtual std::optional<Refusal> write(const BankQuestion& question, int number) = 0;
    // Writes what follows the last question (a closing tag, a key); false
    // when the device failed.
    virtual bool finish() { return true; }
};

// What a writer may be asked for (by kvt's options).
struct WriterOptions {
    bool withKey = false;    // html: append the answer key
    QChar separator = u',';  // csv: the field separator
    QString title;           // html: the sheet's heading; empty for the default
};

// Each format gives its reader and writer through functions of this shape,
// in banks/formats/NAME.h (a format that is only written has no reader):
//   std::unique_ptr<BankReader> MakeGiftReader(InputText& input);
//   std::unique_ptr<BankWriter> MakeGiftWriter(QIODevice& output, const WriterOptions& options);

}  // namespace banks
