#include "kvt/cli/run.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <new>

#include "kvt/cli/command_table.h"
#include "kvt/cli/help_text.h"
#include "kvt/cli/invocation.h"
#include "kvt/cli/options.h"

namespace kvt::cli {

namespace {

// The status of a file that could not be written, as the commands give it.
constexpr int OutputFailed = 2;

}  // namespace

int ReportUsageError(QTextStream& errors, const QString& message) {
    errors << "kvt: " << message << '\n' << QStringLiteral("Подробнее: kvt --help") << '\n';
    return UsageFailed;
}

int Run(const QStringList& arguments, QTextStream& out, QTextStream& errors) {
    QCommandLineParser parser;
    parser.setApplicationDescription(HelpIntroduction());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    option::AddAll(parser);
    parser.addPositionalArgument(QStringLiteral("команда"), CommandNames());
    parser.addPositionalArgument(QStringLiteral("файлы"), QStringLiteral("формат и файлы команды"),
                                 QStringLiteral("[ФОРМАТ] ФАЙЛ..."));

    if (!parser.parse(arguments)) return ReportUsageError(errors, parser.errorText());
    if (parser.isSet(help)) {
        // The usage line names the program as people type it, not by its path.
        QString text = parser.helpText();
        text.replace(arguments.constFirst(), QStringLiteral("kvt"));
        out << text;
        return 0;
    }
    if (parser.isSet(version)) {
        out << "kvt " << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }

    QStringList commandLine = parser.positionalArguments();
    if (commandLine.isEmpty()) return ReportUsageError(errors, QStringLiteral("не задана команда"));
    const QString name = commandLine.takeFirst();
    const Command* command = FindCommand(name);
    if (!command) return ReportUsageError(errors, QStringLiteral("нет команды «%1»").arg(name));
    try {
        return command->run(Invocation(parser, std::move(commandLine), out, errors));
    } catch (const std::bad_alloc&) {
        // A file too large for the memory left is refused as a damaged one is:
        // reported, with the status of a command that found problems.
        errors << QStringLiteral(
            "kvt: не хватило памяти, чтобы прочесть вход: он повреждён или слишком велик\n");
        return 1;
    }
}

int FinishStandardOutput(int status, QTextStream& out, DescriptorOutput& standardOutput,
                         QTextStream& errors) {
    out.flush();
    if (standardOutput.flushHeld()) return status;
    errors << QStringLiteral("kvt: не удалось записать стандартный вывод: %1\n")
                  .arg(WriteFailureText(standardOutput.writeError()));
    return OutputFailed;
}

}  // namespace kvt::cli
