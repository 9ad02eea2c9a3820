// served_test_writer N FILE: writes a test of N questions, single and
// multiple in turn, for the runs of examhall --serve under load.
// served_test_writer --questions QUESTIONS.json FILE: writes the questions
// given as a JSON list of {"text", "answers": [4 texts], "multiple",
// "correct": [positions from 1]}, for the page's tests in a browser.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lab/test_support/served_test.h"

namespace {

std::vector<lab::testing::PlainQuestion> NumberedQuestions(int count) {
    std::vector<lab::testing::PlainQuestion> questions;
    for (int k = 1; k <= count; ++k) {
        const std::u32string number = QString::number(k).toStdU32String();
        const bool multiple = k % 2 == 0;
        questions.push_back({multiple,
                             U"Вопрос " + number,
                             {U"первый", U"второй", U"третий", U"четвёртый"},
                             multiple ? U"13" : U"2"});
    }
    return questions;
}

// The questions of the JSON file; none when it cannot be read as such.
std::vector<lab::testing::PlainQuestion> GivenQuestions(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<lab::testing::PlainQuestion> questions;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject given = value.toObject();
        const QJsonArray answers = given[QStringLiteral("answers")].toArray();
        if (answers.size() != 4) return {};
        lab::testing::PlainQuestion question;
        question.multiple = given[QStringLiteral("multiple")].toBool();
        question.text = given[QStringLiteral("text")].toString().toStdU32String();
        for (qsizetype k = 0; k < 4; ++k) {
            question.answers[static_cast<std::size_t>(k)] = answers[k].toString().toStdU32String();
        }
        for (const QJsonValue& position : given[QStringLiteral("correct")].toArray()) {
            question.key += QString::number(position.toInt()).toStdU32String();
        }
        questions.push_back(std::move(question));
    }
    return questions;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<lab::testing::PlainQuestion> questions;
    if (argc == 4 && std::strcmp(argv[1], "--questions") == 0) {
        questions = GivenQuestions(QString::fromLocal8Bit(argv[2]));
    } else if (argc == 3) {
        questions = NumberedQuestions(std::atoi(argv[1]));
    }
    if (questions.empty()) {
        std::fputs(
            "usage: served_test_writer N FILE\n"
            "       served_test_writer --questions QUESTIONS.json FILE\n",
            stderr);
        return 2;
    }
    return lab::testing::WriteServedTest(QString::fromLocal8Bit(argv[argc - 1]), questions) ? 0 : 1;
}
