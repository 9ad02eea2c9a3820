/*
 * Runs the results command from a parsed invocation: it fills ResultsOptions, checking as it goes,
 * and hands them to ReportResults. A check that fails returns the result of usageError at once, so
 * no attempt is read and no output file is opened for a command line that is wrong. Otherwise the
 * exit status is the one ReportResults gives.
 */
#include "kvt/results/run_results.h"

#include <QFileInfo>

#include "kvt/cli/options.h"
#include "kvt/results/results_command.h"

namespace kvt::results {

int RunResults(const cli::Invocation& call) {
    namespace option = cli::option;
    // Makes sure that front() below has an element.
    if (call.arguments().size() != 1)
        return call.usageError(QStringLiteral("results: нужен один тест"));
    ResultsOptions options;
    options.testPath = call.arguments().front();
    if (!QFileInfo(options.testPath).isFile()) {
        return call.usageError(QStringLiteral("results: нет файла теста %1").arg(options.testPath));
    }
    options.journalFolders = call.values(option::Journal);
    options.includeFlagged = call.isSet(option::IncludeFlagged);
    // A mistyped folder would only leave its attempts out of the report.
    for (const QString& folder : options.journalFolders) {
        if (!QFileInfo(folder).isDir()) {
            return call.usageError(QStringLiteral("--journal: нет папки %1").arg(folder));
        }
    }
    for (const auto& [name, date] :
         {std::pair{option::From, &options.from}, std::pair{option::To, &options.to}}) {
        // Skipping keeps the date null, the state that sets no bound; only a date that was given
        // has to be valid.
        if (!call.isSet(name)) continue;
        *date = QDate::fromString(call.value(name), Qt::ISODate);
        if (!date->isValid()) {
            return call.usageError(
                QStringLiteral("--%1: «%2» — не дата вида 2026-12-24").arg(name, call.value(name)));
        }
    }
    if (call.isSet(option::Delimiter)) {
        const QString delimiter = call.value(option::Delimiter);
        // Whole strings are compared, so an empty value or ";;" is refused too and front() below
        // takes the one character there is.
        if (delimiter != u";" && delimiter != u",") {
            return call.usageError(
                QStringLiteral("разделитель — «;» или «,», а не «%1»").arg(delimiter));
        }
        options.delimiter = delimiter.front();
    }
    if (call.isSet(option::Output)) {
        options.output = call.value(option::Output);
        if (!IsResultsOutput(options.output)) {
            return call.usageError(
                QStringLiteral("results: -o пишет отчёт .html или таблицу попыток .csv, а не %1")
                    .arg(options.output));
        }
    }
    return ReportResults(options, call.out(), call.errors());
}

}  // namespace kvt::results
