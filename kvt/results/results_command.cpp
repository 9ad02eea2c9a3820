/*
 * Reads a test, gathers the attempts made at it and writes them up as text, HTML or CSV, with an
 * exit status that says how complete the result is. The questions come first, since the analysis
 * is built from them; gathering then fills that analysis while its callbacks put problems on
 * `errors`. The output file is opened only once there is an attempt to report. The suffix of the
 * output path alone picks the file format.
 */
#include "kvt/results/results_command.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "banks/refusal_texts.h"
#include "kvt/message_place.h"
#include "kvt/output_file.h"
#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/item_analysis.h"
#include "report/printable_text.h"
#include "report/report_texts.h"
#include "report/results_sources.h"
#include "report/test_questions.h"
#include "report/text_report.h"

namespace kvt::results {

using report::ItemAnalysis;
using report::PrintableText;
using report::TestQuestion;

namespace {

constexpr int Done = 0;
constexpr int Skipped = 1;  // also: files of one id, or no attempt at all
constexpr int FileFailed = 2;

enum class OutputKind { Text, Html, Csv };

// Compares the last suffix in lower case, so "a.b.HTM" is Html. Anything else, a path without a
// suffix included, counts as Text.
OutputKind KindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"html" || suffix == u"htm") return OutputKind::Html;
    if (suffix == u"csv") return OutputKind::Csv;
    return OutputKind::Text;
}

}  // namespace

std::optional<std::vector<TestQuestion>> ReadTestQuestions(const QString& path,
                                                           QTextStream& errors) {
    report::TestQuestions test = report::ReadTestQuestions(path);
    if (!test.opened) {
        errors << QStringLiteral("kvt: не удалось открыть файл %1: %2\n").arg(path, test.notOpened);
        return std::nullopt;
    }
    if (test.damage != banks::Damage::None) {
        errors << PlaceOf(path, test.damagedLine) << banks::DamageText(test.damage) << '\n';
        return std::nullopt;
    }
    // A member of a local is not moved by a plain return, so without std::move the questions would
    // be copied.
    return std::move(test.questions);
}

namespace {

// What kvt results says when it finds no attempt: where it looked, and where
// the attempts may be.
QString NoAttemptsText(const QString& testName, const QStringList& folders,
                       std::int64_t outsideDates) {
    QString text = QStringLiteral("kvt: попыток теста «%1» не найдено. Просмотрены папки:\n")
                       .arg(PrintableText(testName));
    for (const QString& folder : folders) {
        // Both values go in through one arg call, so a "%2" in a folder's name is not taken for
        // the second place.
        text += QStringLiteral("  %1%2\n")
                    .arg(PrintableText(folder),
                         QFileInfo(folder).isDir() ? QString() : QStringLiteral(" (её нет)"));
    }
    if (outsideDates > 0) {
        text += QStringLiteral("Попыток вне дней --from и --to: %1.\n").arg(outsideDates);
    }
    return text + QStringLiteral(
                      "Попытка, которую папка рядом с тестом не приняла, записана в папку данных "
                      "examdesk на компьютере учащегося, в его профиле (как вторая папка выше в "
                      "вашем): соберите такие папки и укажите их через --journal.\n");
}

}  // namespace

// ReportResults sends Text to `out` and does not open options.output, so a path such as "x.txt"
// has to be turned away by this check before it gets there.
bool IsResultsOutput(const QString& path) { return KindOf(path) != OutputKind::Text; }

int ReportResults(const ResultsOptions& options, QTextStream& out, QTextStream& errors) {
    std::optional<std::vector<TestQuestion>> questions =
        ReadTestQuestions(options.testPath, errors);
    if (!questions) return FileFailed;
    const OutputKind kind = options.output.isEmpty() ? OutputKind::Text : KindOf(options.output);
    // The questions are moved into the analysis; `questions` is not to be read after this.
    ItemAnalysis analysis(std::move(*questions), kind == OutputKind::Csv, options.includeFlagged);

    const report::AttemptSources sources =
        report::SourcesOf(options.testPath, options.journalFolders, options.from, options.to);
    const QString& testName = sources.testName;
    const report::Gathered gathered = report::GatherAttempts(
        sources, analysis,
        {[&](const journal::Attempt& attempt) {
             errors << report::SameIdText(attempt.files.value(0), attempt.id, attempt.sameIdFiles)
                    << '\n';
         },
         [&](const journal::ReadFailure& failure) {
             errors << PrintableText(failure.file) << ": " << PrintableText(failure.reason) << '\n';
         },
         {}});
    // A file that failed or shared an id does not stop the report; it only turns the final status
    // from Done into Skipped.
    const bool skipped = gathered.readFailures > 0 || gathered.sameIdAttempts > 0;
    // Returning before the output is opened leaves a report from an earlier run as it was.
    if (analysis.attempts() == 0) {
        errors << NoAttemptsText(testName, gathered.folders, gathered.outsideDates);
        return Skipped;
    }

    if (kind == OutputKind::Text) {
        report::WriteTextReport(testName, analysis, out);
        out.flush();
    } else {
        OutputFile file(options.output);
        // The chain stops at the first failure, so commit runs only after the whole report was
        // written; a failure in any step leads to cancel.
        const bool written =
            file.open() &&
            (kind == OutputKind::Html
                 ? report::WriteHtmlReport(testName, analysis, file.device())
                 : report::WriteAttemptsCsv(analysis, options.delimiter, file.device())) &&
            file.commit();
        if (!written) {
            file.cancel();
            errors << QStringLiteral("kvt: не удалось записать файл %1: %2\n")
                          .arg(PrintableText(options.output), file.errorString());
            return FileFailed;
        }
    }
    return skipped ? Skipped : Done;
}

}  // namespace kvt::results
