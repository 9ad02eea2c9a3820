/*
 * Turns the computed figures and flags of a report into the Russian words and numbers a teacher
 * reads. Percent and ShareOfReached end in Decimal, so rounding and the decimal comma are settled
 * in one place. A missing or non-finite number gives NoFigure, as does an invalid start time.
 */
#include "kvt/results/report_texts.h"

#include <cmath>

namespace kvt::results {

// A value that would round to zero is set to 0.0 first: with two digits the limit is 0.5 * 10^-2 =
// 0.005, so -0.004 gives "0,00".
QString Decimal(std::optional<double> value, int digits) {
    if (!value || !std::isfinite(*value)) return QString::fromUtf16(NoFigure);
    // "-0,00" would read as a figure below zero.
    const double shown = std::abs(*value) < 0.5 * std::pow(10.0, -digits) ? 0.0 : *value;
    return QString::number(shown, 'f', digits).replace(u'.', u',');
}

QString Percent(std::optional<double> value, int digits) {
    // Checked here as well as in Decimal, or a missing value would come out as NoFigure with a
    // percent sign behind it.
    if (!value || !std::isfinite(*value)) return QString::fromUtf16(NoFigure);
    return Decimal(value, digits) + u'%';
}

// Takes a fraction, while Percent takes a number already in percent: 0.25 becomes 25 and then
// "25%".
QString ShareOfReached(std::optional<double> share) {
    if (!share) return QString::fromUtf16(NoFigure);
    return Percent(*share * 100, 0);
}

QString EndingText(journal::AttemptEnding ending) {
    switch (ending) {
        case journal::AttemptEnding::Finished:
            return QStringLiteral("завершена");
        case journal::AttemptEnding::CutShort:
            return QStringLiteral("прервана");
        case journal::AttemptEnding::Open:
            return QStringLiteral("не закончена");
    }
    // Reached by a value that no case names; without a default, a compiler can warn when an ending
    // is added without its text.
    return {};
}

QString StartText(const QDateTime& start) {
    if (!start.isValid()) return QString::fromUtf16(NoFigure);
    return start.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QStringList RowNotes(const AttemptRow& row) {
    QStringList notes;
    if (row.otherVersion) notes << QStringLiteral("другая версия теста");
    if (row.ownerDiffers) notes << QStringLiteral("владелец файла не совпадает");
    return notes;
}

QStringList QuestionFlags(const QuestionFigures& figures) {
    QStringList flags;
    if (figures.tooEasy) flags << QStringLiteral("слишком лёгкий");
    if (figures.tooHard) flags << QStringLiteral("слишком трудный");
    if (figures.poorDiscrimination) flags << QStringLiteral("плохо различает");
    if (figures.negativeDiscrimination) flags << QStringLiteral("проверьте ключ");
    for (const int answer : figures.unchosenWrongAnswers) {
        flags << QStringLiteral("неверный ответ %1 не выбрал никто").arg(answer);
    }
    return flags;
}

std::vector<std::pair<QString, QString>> SummaryLines(const TestFigures& figures) {
    return {
        {QStringLiteral("Завершённых попыток"), QString::number(figures.finished)},
        {QStringLiteral("Средняя доля"), Percent(figures.mean)},
        {QStringLiteral("Медиана"), Percent(figures.median)},
        {QStringLiteral("Стандартное отклонение"), Percent(figures.standardDeviation)},
        {QStringLiteral("Наименьшая доля"), Percent(figures.lowest)},
        {QStringLiteral("Наибольшая доля"), Percent(figures.highest)},
        {QStringLiteral("Согласованность (KR-20)"), Decimal(figures.kr20, 2)},
        {QStringLiteral("Стандартная ошибка измерения"), Percent(figures.measurementError)},
    };
}

}  // namespace kvt::results
