// kvt: question banks to and from test files, checking and printing tests.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "kvt/cli/run.h"
#include "qtcommon/platform/console.h"
#include "qtcommon/toolkit_texts.h"

int main(int argc, char* argv[]) {
    examforge::SetUpStandardStreams();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvt"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVT_VERSION));
    qtcommon::InstallRussianToolkitTexts(application);

    examforge::StandardStream standardOutput(stdout);
    examforge::StandardStream standardError(stderr);
    QTextStream out(&standardOutput);
    QTextStream errors(&standardError);
    out.setEncoding(QStringConverter::Utf8);
    errors.setEncoding(QStringConverter::Utf8);
    return kvt::cli::Run(QCoreApplication::arguments(), out, errors);
}
