// The command line of kvt results: its options on kvt's parser and the
// options of the command read back from it.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <variant>

#include "kvt/results/results_command.h"

namespace kvt::results {

// Adds --journal, --from, --to and --delimiter; -o is kvt's own.
void AddResultsOptions(QCommandLineParser& parser);

// The options of `kvt results ARGUMENTS`, or what is wrong with them.
std::variant<ResultsOptions, QString> ParseResultsCommand(const QCommandLineParser& parser,
                                                          const QStringList& arguments);

}  // namespace kvt::results
