#include "report/csv_report.h"

#include "report/report_texts.h"

namespace report {

namespace {

// RFC 4180: a field with the delimiter, a quote or a line break is quoted.
// A text that a spreadsheet would take for a formula (a forged attempt file
// may hold any name) starts with an apostrophe, which shows it as text.
QString Field(QString text, QChar delimiter) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front())) text.prepend(u'\'');
    if (!text.contains(delimiter) && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

bool WriteAttemptsCsv(const ItemAnalysis& analysis, QChar delimiter, QIODevice& output) {
    const QString separator(delimiter);
    // The marks' column only where some attempt has one, as in the text.
    const bool marks = analysis.withMarks() > 0;
    QStringList heading{QStringLiteral("Кандидат"), QStringLiteral("Компьютер"),
                        QStringLiteral("Начало"),   QStringLiteral("Минут"),
                        QStringLiteral("Верно"),    QStringLiteral("Неверно"),
                        QStringLiteral("Доля")};
    if (marks) heading << MarkHeading();
    heading << QStringLiteral("Итог") << QStringLiteral("Замечания") << QStringLiteral("Группа");
    for (const TestQuestion& question : analysis.questions()) {
        heading << QString::number(question.number);
    }
    bool written = output.write("\xEF\xBB\xBF") == 3;
    written =
        written && output.write((heading.join(separator) + QStringLiteral("\r\n")).toUtf8()) >= 0;
    analysis.forEachRow([&](const AttemptRow& row) {
        QStringList fields{Field(row.candidate, delimiter),
                           Field(row.host, delimiter),
                           row.start.isValid()
                               ? row.start.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                               : QString(),
                           row.minutes ? QString::number(*row.minutes) : QString(),
                           QString::number(row.right),
                           QString::number(row.wrong),
                           Field(row.share ? ShareText(row) : QString(), delimiter)};
        if (marks) fields << (row.mark ? QString(QChar::fromLatin1(row.mark)) : QString());
        fields << EndingText(row.ending)
               << Field(RowNotes(row).join(QStringLiteral(", ")), delimiter)
               << GroupText(row.group);
        for (const char answer : row.answers) {
            fields << (answer == ' ' ? QString() : QString(QChar::fromLatin1(answer)));
        }
        const QByteArray line = (fields.join(separator) + QStringLiteral("\r\n")).toUtf8();
        written = written && output.write(line) == line.size();
    });
    return written;
}

}  // namespace report
