/*
 * Declares options of the results command on the parser and turns the parsed command line into
 * ResultsOptions or a Russian message. AddResultsOptions has to run before the parser parses, and
 * ParseResultsCommand after. Parsing stops at the first thing wrong, so a caller gets either a
 * checked set of options or one message.
 */
#include "kvt/results/results_options.h"

#include <QFileInfo>

namespace kvt::results {

namespace {

const QString Journal = QStringLiteral("journal");
const QString From = QStringLiteral("from");
const QString To = QStringLiteral("to");
const QString Delimiter = QStringLiteral("delimiter");
// Looked up here but not added by AddResultsOptions: it has to be declared on the parser
// elsewhere, since isSet is false for an undeclared option.
const QString Output = QStringLiteral("output");

}  // namespace

void AddResultsOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {Journal,
         QStringLiteral("results: ещё одна папка с попытками (например, с флешки); можно "
                        "несколько раз"),
         QStringLiteral("ПАПКА")},
        {From, QStringLiteral("results: попытки, начатые не раньше этого дня (ГГГГ-ММ-ДД)"),
         QStringLiteral("ДАТА")},
        {To, QStringLiteral("results: попытки, начатые не позже этого дня (ГГГГ-ММ-ДД)"),
         QStringLiteral("ДАТА")},
        {Delimiter,
         QStringLiteral("results -o *.csv: разделитель полей, «;» (по умолчанию) или «,»"),
         QStringLiteral("ЗНАК")},
    });
}

std::variant<ResultsOptions, QString> ParseResultsCommand(const QCommandLineParser& parser,
                                                          const QStringList& arguments) {
    if (arguments.size() != 1) return QStringLiteral("results: нужен один тест");
    ResultsOptions options;
    options.testPath = arguments.front();
    if (!QFileInfo(options.testPath).isFile()) {
        return QStringLiteral("results: нет файла теста %1").arg(options.testPath);
    }
    options.journalFolders = parser.values(Journal);
    // A mistyped folder would only leave its attempts out of the report.
    for (const QString& folder : options.journalFolders) {
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("--journal: нет папки %1").arg(folder);
    }
    // The pairs carry pointers into `options`, so one loop checks and fills both dates.
    for (const auto& [name, date] : {std::pair{From, &options.from}, std::pair{To, &options.to}}) {
        if (!parser.isSet(name)) continue;
        *date = QDate::fromString(parser.value(name), Qt::ISODate);
        // Qt::ISODate wants year-month-day: "24.12.2026" gives an invalid date and so the message.
        if (!date->isValid()) {
            return QStringLiteral("--%1: «%2» — не дата вида 2026-12-24")
                .arg(name, parser.value(name));
        }
    }
    if (parser.isSet(Delimiter)) {
        const QString delimiter = parser.value(Delimiter);
        if (delimiter != u";" && delimiter != u",") {
            return QStringLiteral("разделитель — «;» или «,», а не «%1»").arg(delimiter);
        }
        // The check above left exactly one character, so front() has something to read and drops
        // nothing.
        options.delimiter = delimiter.front();
    }
    if (parser.isSet(Output)) {
        options.output = parser.value(Output);
        // Refused here because ReportResults would take another suffix for the text report and
        // leave the file unwritten.
        if (!IsResultsOutput(options.output)) {
            return QStringLiteral("results: -o пишет отчёт .html или таблицу попыток .csv, а не %1")
                .arg(options.output);
        }
    }
    return options;
}

}  // namespace kvt::results
