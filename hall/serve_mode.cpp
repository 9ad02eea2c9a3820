/*
 * Serves a test from the console: the command line becomes options, the options start the lab
 * server, and the event loop then runs until it is told to quit. A failure before the loop prints
 * one line to stderr and returns its own exit code. Once the server has started, the address, the
 * code, whether the session was resumed and the database's path go to stdout.
 */
#include "hall/serve_mode.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "hall/serve_options.h"
#include "lab/lab_server.h"
#include "lab/lan_addresses.h"
#include "qtcommon/platform/console.h"
#include "qtcommon/platform/termination_signal.h"

namespace hall {

namespace {

// A line at once, so that the one who started the program reads the address
// and code while it runs.
void Say(FILE* stream, const QString& line) {
    examforge::StandardStream device(stream);
    device.open(QIODevice::WriteOnly);
    device.write((line + u'\n').toUtf8());
    // Without the flush, lines could wait in the stream's buffer when it leads to a pipe or a
    // file.
    std::fflush(stream);
}

// Gives the exit code back, so that a caller prints the reason and leaves in one return.
int Refuse(ServeExit exit, const QString& reason) {
    Say(stderr, QStringLiteral("examhall: ") + reason);
    return exit;
}

}  // namespace

int Serve(int argc, char* argv[], const lab::Clock& clock) {
    examforge::SetUpStandardStreams();
    QCoreApplication application(argc, argv);
    // The data folder is examhall's whatever the file is called.
    QCoreApplication::setApplicationName(QStringLiteral("examhall"));
    // Before the first line: one who reads it may stop the server at once.
    examforge::QuitOnTerminationSignal(application);
    const ServeCommandLine command = ParseServeOptions(QCoreApplication::arguments());
    if (!command.options) {
        return Refuse(BadOption, command.fault + QStringLiteral(" Справка: examhall --help."));
    }
    const ServeOptions& options = *command.options;
    lab::ServerOptions server;
    server.testPath = options.testPath;
    server.port = options.port;
    server.settings = options.settings;
    lab::LabServer lab(clock);
    switch (lab.Start(server)) {
        case lab::LabServer::StartFault::None:
            break;
        case lab::LabServer::StartFault::TestUnreadable:
            return Refuse(TestUnreadable,
                          QStringLiteral("тест «%1» не читается.").arg(options.testPath));
        case lab::LabServer::StartFault::DatabaseFailed:
            return Refuse(DatabaseFailed, QStringLiteral("база данных «%1» недоступна.")
                                              .arg(lab::DatabasePath(lab::DefaultDataFolder())));
        case lab::LabServer::StartFault::PortTaken:
            return Refuse(
                PortTaken,
                QStringLiteral("порт %1 занят: выберите другой (--port).").arg(options.port));
    }
    // Reached only after StartFault::None, as the other cases return; the session is not
    // dereferenced after a failed start.
    const lab::LabSession& session = *lab.session();
    Say(stdout, QStringLiteral("Адрес: ") + lab::PageLinks(lab.port()).join(u' '));
    Say(stdout, QStringLiteral("Код: ") + session.code());
    Say(stdout, session.resumed() ? QStringLiteral("Сессия продолжена.")
                                  : QStringLiteral("Сессия начата."));
    Say(stdout, QStringLiteral("База: ") + lab::DatabasePath(lab::DefaultDataFolder()));
    // Blocks while the server runs. When the loop is told to quit, control comes back here, so
    // Stop is done before the last line says that the server has stopped.
    QCoreApplication::exec();
    lab.Stop();
    Say(stdout, QStringLiteral("Сервер остановлен; запуск с тем же тестом и портом продолжит "
                               "сессию."));
    return Served;
}

}  // namespace hall
