// The command line of examhall serving a test without its window:
// `--serve TEST.kvt [--port N]` and the session's settings as options.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "lab/lab_server.h"
#include "lab/session_settings.h"

namespace hall {

struct ServeOptions {
    QString testPath;
    quint16 port = lab::DefaultPort;
    lab::SessionSettings settings;
};

// Either the options or the Russian words of what is wrong with them.
struct ServeCommandLine {
    std::optional<ServeOptions> options;
    QString fault;
};

// Whether the arguments (the program's name first) ask to serve; a request
// for help or the version goes to the window's command line instead, which
// prints them.
bool AsksToServe(const QStringList& arguments);

ServeCommandLine ParseServeOptions(const QStringList& arguments);

// The options' lines for the program's --help.
QString ServeOptionsHelp();

}  // namespace hall
