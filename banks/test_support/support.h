// What the tests of kvt's commands and of csv and aiken share besides the
// questions: questions and refusals as readers give them, and files as bytes.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

#include "banks/bank.h"
#include "banks/test_support/bank_test_support.h"
#include "banks/test_support/string_input.h"

namespace banks::test_support {

using banks::Question;

// A question or a refusal as a reader gives it, for comparing.
struct Read {
    int line;
    QString text;  // the question's text, or the refusal
    std::array<QString, 4> answers{};
    bool multiAnswer = false;
    std::array<bool, 4> correct{};
    bool refused = false;

    bool operator==(const Read&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Read& read) {
    out << read.line << (read.refused ? " refused: " : ": ") << read.text.toStdString();
    for (const QString& answer : read.answers) out << " | " << answer.toStdString();
    out << (read.multiAnswer ? " multiple" : " single");
    for (const bool correct : read.correct) out << (correct ? " +" : " -");
    return out;
}

inline Read Refused(int line, const QString& message) {
    return {line, message, {}, false, {}, true};
}

inline std::vector<Read> ReadAll(BankReader& reader) {
    std::vector<Read> all;
    while (const auto item = reader.next()) {
        if (!item->question) {
            all.push_back(Refused(item->line, RefusalText(*item->refusal)));
            continue;
        }
        const BankQuestion& q = *item->question;
        all.push_back({item->line, q.text, q.answers, q.multiAnswer, q.correct, false});
    }
    return all;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace banks::test_support
