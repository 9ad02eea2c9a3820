// Writes a sample test as a printable sheet with its key: short and long
// questions of both modes, line breaks and HTML characters in the texts. The
// fourth answer of question N ends in "(N)", so that a check of the printed
// pages can tell whether a question was split between two pages.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "banks/formats/html.h"

namespace {

banks::BankQuestion SampleQuestion(int number) {
    banks::BankQuestion question;
    question.multiAnswer = number % 3 == 0;
    QString text = QStringLiteral("Какое из утверждений о теме %1 верно?").arg(number);
    if (number % 4 == 1) {
        text += QStringLiteral("\nУсловие на второй строке: a < b && c > d.");
    }
    if (number % 5 == 2) {
        for (int sentence = 0; sentence < 12; ++sentence) {
            text += QStringLiteral(
                " Длинное условие задачи продолжается, чтобы блок вопроса "
                "занимал заметную часть страницы.");
        }
    }
    question.text = text;
    question.answers = {QStringLiteral("Первое утверждение, «в кавычках»"),
                        QStringLiteral("Второе утверждение\nна двух строках"),
                        QStringLiteral("Третье утверждение — с тире"),
                        QStringLiteral("Ни одно из утверждений выше (%1)").arg(number)};
    question.correct = {number % 4 == 0, number % 4 == 1 || question.multiAnswer, number % 4 == 2,
                        number % 4 == 3};
    return question;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream errors(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        errors << "Использование: banks_html_sample ЧИСЛО_ВОПРОСОВ ФАЙЛ.html\n";
        return 2;
    }
    bool ok = false;
    const int count = arguments[1].toInt(&ok);
    QFile output(arguments[2]);
    if (!ok || count < 1 || !output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        errors << "Нельзя записать " << arguments[2] << "\n";
        return 2;
    }
    banks::WriterOptions options;
    options.withKey = true;
    const auto writer = banks::MakeHtmlWriter(output, options);
    for (int number = 1; number <= count; ++number) writer->write(SampleQuestion(number), number);
    return writer->finish() && output.flush() ? 0 : 1;
}
