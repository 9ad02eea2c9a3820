// The commands on tests and banks as the command line gives them: each checks
// its arguments and options, then runs the command of kvt/commands.h.
#pragma once

#include <QString>

#include "kvt/cli/invocation.h"

namespace kvt::cli {

int RunShow(const Invocation& invocation);
int RunCheck(const Invocation& invocation);
int RunImport(const Invocation& invocation);
int RunExport(const Invocation& invocation);

// The names of the formats, those that are read or all of them, for messages
// and for --help: "aiken, csv, ...".
QString BankFormatNames(bool readable);

}  // namespace kvt::cli
