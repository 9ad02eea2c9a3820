// The options of kvt, shared by its commands; each command reads those it
// takes through its Invocation, by the long names below.
#pragma once

#include <QCommandLineParser>
#include <QString>

namespace kvt::cli::option {

inline const QString Output = QStringLiteral("output");
inline const QString NoKey = QStringLiteral("no-key");
inline const QString Key = QStringLiteral("key");
inline const QString SkipUnsupported = QStringLiteral("skip-unsupported");
inline const QString Encoding = QStringLiteral("encoding");
inline const QString Separator = QStringLiteral("separator");
inline const QString Title = QStringLiteral("title");
inline const QString Journal = QStringLiteral("journal");
inline const QString From = QStringLiteral("from");
inline const QString To = QStringLiteral("to");
inline const QString Delimiter = QStringLiteral("delimiter");
inline const QString IncludeFlagged = QStringLiteral("include-flagged");

// Adds every option of the table in options.cpp, in the order --help lists them.
void AddAll(QCommandLineParser& parser);

}  // namespace kvt::cli::option
