// kvt: question banks to and from test files, checking and printing tests.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "kvt/cli/run.h"
#include "kvt/descriptor_output.h"
#include "qtcommon/platform/console.h"
#include "qtcommon/program_version.h"
#include "qtcommon/toolkit_texts.h"

int main(int argc, char* argv[]) {
    examforge::SetUpStandardStreams();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvt"));
    QCoreApplication::setApplicationVersion(QStringLiteral(EXAMFORGE_VERSION));
    qtcommon::InstallRussianToolkitTexts(application);

    // A Windows console takes whole texts. Anything else gets every byte
    // through the descriptor, which keeps the cause of a write that fails,
    // such as a full disk under a redirection.
    examforge::StandardStream console(stdout);
    kvt::DescriptorOutput standardOutput;
    standardOutput.openOn(fileno(stdout));
    const bool toConsole = examforge::IsConsole(stdout);
    QTextStream out(toConsole ? static_cast<QIODevice*>(&console) : &standardOutput);
    examforge::StandardStream standardError(stderr);
    QTextStream errors(&standardError);
    out.setEncoding(QStringConverter::Utf8);
    errors.setEncoding(QStringConverter::Utf8);
    const int status = kvt::cli::Run(QCoreApplication::arguments(), out, errors);
    return kvt::cli::FinishStandardOutput(status, out, standardOutput, errors);
}
