// kvt's command line from start to end: parsed, then --help, --version or the
// command of the table that it names.
#pragma once

#include <QStringList>
#include <QTextStream>

#include "kvt/descriptor_output.h"

namespace kvt::cli {

// `arguments` as QCoreApplication::arguments() gives them, the program first;
// returns the exit status.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& errors);

// Writes out what `out` still holds, and `standardOutput` under it; when some
// of the output could not be written, now or earlier, says why and gives the
// status of a failed write instead of the command's `status`.
int FinishStandardOutput(int status, QTextStream& out, DescriptorOutput& standardOutput,
                         QTextStream& errors);

}  // namespace kvt::cli
