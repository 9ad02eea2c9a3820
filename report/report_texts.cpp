/*
 * Turns figures, rows and remarks that are already worked out into the Russian wording of the
 * report. No function here keeps state, so they can be called in any order. Fractional numbers end
 * up in Decimal, which settles the dash, the comma and the sign of zero; Percent, ShareOfReached,
 * IntervalText and GroupSharesText are layers over it, and SummaryLines gathers the results into
 * captioned pairs. The lists of notes and flags are built in a fixed order, with conditions tested
 * one by one, so several can apply at once.
 */
#include "report/report_texts.h"

#include <cmath>

#include "report/printable_text.h"

namespace report {

// An empty, NaN or infinite value gives the dash. With 2 digits the zero threshold is 0.005:
// -0.004 becomes "0,00", while -0.006 stays "-0,01".
QString Decimal(std::optional<double> value, int digits) {
    if (!value || !std::isfinite(*value)) return QString::fromUtf16(NoFigure);
    // "-0,00" would read as a figure below zero.
    const double shown = std::abs(*value) < 0.5 * std::pow(10.0, -digits) ? 0.0 : *value;
    // QString::number ignores the locale and groups no thousands, so the point is the one
    // character to change.
    return QString::number(shown, 'f', digits).replace(u'.', u',');
}

// Takes a value already in percent. The test is made here as well as in Decimal, or a missing
// figure would come out as a dash with a percent sign.
QString Percent(std::optional<double> value, int digits) {
    if (!value || !std::isfinite(*value)) return QString::fromUtf16(NoFigure);
    return Decimal(value, digits) + u'%';
}

// Takes a fraction of 1, unlike the shares of rows and of the test, which are in percent already:
// 0.456 gives "46%".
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
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks switches can point out an ending added later.
    return {};
}

QString StartText(const QDateTime& start) {
    if (!start.isValid()) return QString::fromUtf16(NoFigure);
    return start.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The text the candidate saw comes first, so that the report does not differ from it by a
// rounding. An attempt with neither text nor share gets the dash.
QString ShareText(const AttemptRow& row) {
    if (!row.shownShare.isEmpty()) return row.shownShare;
    return row.share ? Percent(row.share) : QString::fromUtf16(NoFigure);
}

QString MarkHeading() { return QStringLiteral("Оценка"); }

// The mark is a character, '5' and not the number 5, so it is converted as Latin-1; formatted as a
// number it would print 53.
QString MarkText(const AttemptRow& row) {
    return row.mark ? QString(QChar::fromLatin1(row.mark)) : QString::fromUtf16(NoFigure);
}

QStringList RowNotes(const AttemptRow& row) {
    QStringList notes;
    if (row.otherVersion) notes << QStringLiteral("другая версия теста");
    if (!row.foreignOwners.isEmpty()) {
        // A copy, since the row is const and the blanks are filled in below.
        QStringList owners = row.foreignOwners;
        for (QString& owner : owners) {
            // Without a word here the joined list would show a stray comma or nothing at all for
            // this owner.
            if (owner.isEmpty()) owner = QStringLiteral("неизвестен");
        }
        notes << QStringLiteral("владелец файла не совпадает: %1")
                     .arg(owners.join(QStringLiteral(", ")));
    }
    if (!row.sameIdFiles.isEmpty()) {
        notes << QStringLiteral("тот же номер попытки в файле %1")
                     .arg(row.sameIdFiles.join(QStringLiteral(", ")));
    }
    // Each arg() fills the lowest marker left, so the order must stay right, wrong, share. The
    // share is free text and goes last: a "%1" inside it is then not taken for a marker.
    if (row.disagreeingClosing) {
        notes << QStringLiteral(
                     "итог в файле не совпадает с ответами: в нём верно %1, неверно %2, "
                     "доля %3")
                     .arg(row.disagreeingClosing->right)
                     .arg(row.disagreeingClosing->wrong)
                     .arg(row.disagreeingClosing->share);
    }
    if (!row.counted) notes << QStringLiteral("не учтена в расчётах");
    return notes;
}

QStringList AttemptRemarks(const ItemAnalysis& analysis) {
    QStringList remarks;
    // The flagged are counted in either mode; the setting only decides which of the two remarks is
    // given.
    if (analysis.flagged() > 0 && !analysis.countsFlagged()) {
        remarks << QStringLiteral(
                       "Не учтены в расчётах помеченные попытки: %1 (файл записан другим "
                       "пользователем или номер попытки повторён в другом файле); "
                       "--include-flagged учтёт их.")
                       .arg(analysis.flagged());
    } else if (analysis.flagged() > 0) {
        remarks << QStringLiteral("Помеченные попытки учтены в расчётах (--include-flagged): %1.")
                       .arg(analysis.flagged());
    }
    if (analysis.uncheckedOwners() > 0) {
        remarks << QStringLiteral(
                       "Владельцы файлов не проверялись у попыток из папок --journal: %1 (это "
                       "копии, их владелец — тот, кто копировал).")
                       .arg(analysis.uncheckedOwners());
    }
    return remarks;
}

// The minimum comes from the constant, but the 10% (one candidate in ten) and −2/√n are written
// out: a change of MinimumForFlags or KeyDoubtBelow needs this text changed too.
QString FlagsCondition() {
    return QStringLiteral(
               "Замечания — только у вопросов, до которых дошли не меньше %1 попыток: при меньшем "
               "числе один кандидат сдвигает решаемость на 10% и больше, а случайный разброс "
               "различения больше порогов замечаний. «Проверьте ключ» — при различении ниже "
               "−2/√n (n — число попыток, по которым оно посчитано).")
        .arg(MinimumForFlags);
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

// The first note is present whatever the figures. The second explains an odd result: at KR-20 =
// -0.2 the factor is √1.2 ≈ 1.1, so the error exceeds the standard deviation.
QStringList SummaryNotes(const TestFigures& figures) {
    QStringList notes{
        QStringLiteral("KR-20 — по %1 завершённым попыткам текущей версии теста; стандартная "
                       "ошибка измерения — стандартное отклонение выше, умноженное на "
                       "√(1 − KR-20).")
            .arg(figures.complete)};
    if (figures.kr20 && *figures.kr20 < 0) {
        notes << QStringLiteral(
            "KR-20 ниже нуля: ответы на вопросы не согласуются между собой — вопросы измеряют "
            "не одно и то же, или в ключе есть ошибки; ошибка измерения тогда больше самого "
            "разброса и смысла не имеет.");
    }
    return notes;
}

// One missing bound makes the whole interval a dash, never half an interval.
QString IntervalText(std::optional<double> lower, std::optional<double> upper, int digits) {
    if (!lower || !upper) return QString::fromUtf16(NoFigure);
    return Decimal(lower, digits) + u'–' + Decimal(upper, digits);
}

// The 27% is literal text and has to follow GroupShare if that changes.
QString GroupsHeading(const TestFigures& figures) {
    return QStringLiteral(
               "Верхняя и нижняя группы — по %1 завершённых попыток (27%) с наибольшей и "
               "наименьшей долей верных ответов; при равной доле выше стоит начатая позже. "
               "Индекс — решаемость в верхней группе минус решаемость в нижней; у ответа — доля "
               "отметивших его в верхней и в нижней группе и корреляция отметки с остальным "
               "баллом; KR-20 без вопроса — согласованность теста, если вопрос убрать.")
        .arg(figures.groupSize);
}

// The answer is an index from 0 to 3, not the 1 to 4 shown to readers, and the array does not
// check it.
QString GroupSharesText(const QuestionFigures& figures, std::size_t answer) {
    return ShareOfReached(figures.upperShares[answer]) + u'/' +
           ShareOfReached(figures.lowerShares[answer]);
}

// An attempt in neither group gives an empty text, not the dash.
QString GroupText(AttemptRow::Group group) {
    switch (group) {
        case AttemptRow::Group::Upper:
            return QStringLiteral("верхняя");
        case AttemptRow::Group::Lower:
            return QStringLiteral("нижняя");
        case AttemptRow::Group::None:
            break;
    }
    return {};
}

// One arg() call with all the texts replaces the markers in a single pass, so a file name
// containing "%2" is kept as it is; chained calls would substitute into it. The texts are cleaned
// because they go to a terminal.
QString SameIdText(const QString& file, const QString& id, const QStringList& others) {
    return QStringLiteral(
               "%1: номер попытки %2 есть и в файле %3, который не её часть; "
               "файлы не сложены, попытки помечены")
        .arg(PrintableText(file), PrintableText(id),
             PrintableText(others.join(QStringLiteral(", "))));
}

// The order here is the order of the pairs returned. KR-20 and its interval are coefficients,
// shown with two decimals and no percent sign.
std::vector<std::pair<QString, QString>> SummaryLines(const TestFigures& figures) {
    return {
        {QStringLiteral("Завершённых попыток"), QString::number(figures.finished)},
        {QStringLiteral("Средняя доля"), Percent(figures.mean)},
        {QStringLiteral("Медиана"), Percent(figures.median)},
        {QStringLiteral("Стандартное отклонение"), Percent(figures.standardDeviation)},
        {QStringLiteral("Наименьшая доля"), Percent(figures.lowest)},
        {QStringLiteral("Наибольшая доля"), Percent(figures.highest)},
        {QStringLiteral("Согласованность (KR-20)"), Decimal(figures.kr20, 2)},
        {QStringLiteral("Доверительный интервал KR-20 (95%, по Фельдту)"),
         IntervalText(figures.kr20Lower, figures.kr20Upper, 2)},
        {QStringLiteral("Стандартная ошибка измерения"), Percent(figures.measurementError)},
    };
}

}  // namespace report
