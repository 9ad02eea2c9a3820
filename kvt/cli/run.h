// kvt's command line from start to end: parsed, then --help, --version or the
// command of the table that it names.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace kvt::cli {

// `arguments` as QCoreApplication::arguments() gives them, the program first;
// returns the exit status.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& errors);

}  // namespace kvt::cli
