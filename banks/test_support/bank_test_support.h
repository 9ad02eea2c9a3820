// What the tests of banks and of the rooms over them share about questions:
// reading a whole bank from a string, writing questions to a byte array,
// refusals as their texts, and comparing and printing questions and texts.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <memory>
#include <ostream>
#include <vector>

#include "banks/bank.h"
#include "banks/formats/registry.h"
#include "banks/refusal_texts.h"
#include "banks/test_support/string_input.h"

// Line breaks and tabs shown as escapes, so that CR LF and LF differ.
inline void PrintTo(const QString& text, std::ostream* out) {
    QString shown = text;
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    *out << '"' << shown.replace(u'\t', QStringLiteral("\\t")).toStdString() << '"';
}

namespace banks {

inline bool operator==(const BankQuestion& a, const BankQuestion& b) {
    return a.text == b.text && a.answers == b.answers && a.multiAnswer == b.multiAnswer &&
           a.correct == b.correct;
}

inline void PrintTo(const BankQuestion& question, std::ostream* out) {
    *out << (question.multiAnswer ? "multiple " : "single ");
    ::PrintTo(question.text, out);
    for (int n = 0; n < 4; ++n) {
        *out << (question.correct[n] ? " +" : " -");
        ::PrintTo(question.answers[n], out);
    }
}

inline BankQuestion Question(QString text, std::array<QString, 4> answers, bool multiAnswer,
                             std::array<bool, 4> correct) {
    return {std::move(text), std::move(answers), multiAnswer, correct};
}

// A refusal as it is printed; nothing for none.
inline std::optional<QString> RefusalTextOf(const std::optional<Refusal>& refusal) {
    if (!refusal) return std::nullopt;
    return RefusalText(*refusal);
}

// What a reader gave, its refusal as the text it is printed as.
struct ReadItem {
    int line = 0;
    std::optional<BankQuestion> question;
    QString refusal;  // empty for a question
};

inline std::vector<ReadItem> ReadAll(ReaderFactory make, const QString& text) {
    StringInput input(text);
    const auto reader = make(input);
    std::vector<ReadItem> items;
    while (auto item = reader->next()) {
        items.push_back(
            {item->line, item->question, RefusalTextOf(item->refusal).value_or(QString())});
    }
    return items;
}

struct Written {
    QByteArray bytes;
    std::vector<QString> refusals;  // one a question the writer could not say
};

inline Written WriteAll(WriterFactory make, const std::vector<BankQuestion>& questions,
                        const WriterOptions& options = {}) {
    Written written;
    QBuffer buffer(&written.bytes);
    buffer.open(QIODevice::WriteOnly);
    const auto writer = make(buffer, options);
    int number = 0;
    for (const BankQuestion& question : questions) {
        if (auto refusal = writer->write(question, ++number)) {
            written.refusals.push_back(RefusalText(*refusal));
        }
    }
    writer->finish();
    return written;
}

// Questions whose texts hold what formats must escape or keep: markup
// characters, line breaks (CR LF, as readers give them), Cyrillic, empty texts.
inline std::vector<BankQuestion> TrickyQuestions() {
    return {
        Question("Сколько будет 2 + 3?", {"4", "5", "6", "7"}, false, {false, true, false, false}),
        Question("Знаки ~ = # { } : и \\ в тексте: a\\nb, C:\\temp, {x=1}",
                 {"~тильда", "=равно", "#решётка", "::двоеточия::"}, false,
                 {false, false, true, false}),
        Question("Первая строка\r\nвторая строка\r\n\r\nпосле пустой строки",
                 {"ответ\r\nна двух строках", "", "конец с переводом строки\r\n", "a\tтабуляция"},
                 true, {true, false, true, false}),
        Question("[html] не формат, а текст",
                 {"[plain] тоже", "%50% скидка", "// не комментарий", "<b>&amp; не HTML</b>"},
                 false, {true, false, false, false}),
        Question("Три верных из четырёх", {"а", "б", "в", "г"}, true, {true, true, false, true}),
        Question("Все верны", {"а", "б", "в", "г"}, true, {true, true, true, true}),
        Question("", {"Пустой вопрос", "«кавычки»", "\"двойные\" и 'одинарные'", "№ 1 — тире"},
                 false, {false, false, false, true}),
    };
}

}  // namespace banks
