#include "qtcommon/window_program.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QGuiApplication>

#include "qtcommon/program_version.h"
#include "qtcommon/toolkit_texts.h"

namespace qtcommon {

namespace {

// Reads the arguments with a core application of its own, which has the
// toolkit's Russian texts for the help but needs no display; it is gone
// before the window's application starts. Unknown options are ignored like
// further arguments: no command line keeps the window from opening.
QString ReadCommandLine(int argc, char* argv[], const ProgramIdentity& identity) {
    // The version holds for the window's application as well.
    QCoreApplication::setApplicationVersion(QStringLiteral(EXAMFORGE_VERSION));
    if (argc <= 1) return QString();
    QCoreApplication reader(argc, argv);
    InstallRussianToolkitTexts(reader);
    QCommandLineParser parser;
    parser.setApplicationDescription(identity.description);
    // Without --help-all: the toolkit takes none of its own options here.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("QCommandLineParser", "Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"),
                                 QStringLiteral("тест (*.kvt), который открыть сразу, "
                                                "как через «Открыть»"),
                                 QStringLiteral("[ФАЙЛ]"));
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help)) parser.showHelp(0);
    if (parser.isSet(version)) parser.showVersion();
    return parser.positionalArguments().value(0);
}

}  // namespace

WindowProgram::WindowProgram(int argc, char* argv[], const ProgramIdentity& identity)
    : fileToOpen_(ReadCommandLine(argc, argv, identity)),
      argv_{argv[0], nullptr},
      application_(argc_, argv_.data()) {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity.desktopFileName));
    InstallRussianToolkitTexts(application_);
    // The first window measures its texts at once.
    fonts_.wait();
}

}  // namespace qtcommon
