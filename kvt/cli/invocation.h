// One run of a command: what the command line gave it and where it writes.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kvt::cli {

// The exit status of a command line that cannot be run as given.
inline constexpr int UsageFailed = 2;

// Tells what is wrong with the command line, points to --help and gives the
// status to end with.
int ReportUsageError(QTextStream& errors, const QString& message);

class Invocation {
  public:
    Invocation(const QCommandLineParser& parser, QStringList arguments, QTextStream& out,
               QTextStream& errors)
        : parser_(parser), arguments_(std::move(arguments)), out_(out), errors_(errors) {}

    // The arguments after the command's name.
    const QStringList& arguments() const { return arguments_; }
    // An option by its long name, as the option table names it.
    bool isSet(const QString& option) const { return parser_.isSet(option); }
    QString value(const QString& option) const { return parser_.value(option); }
    // Every value of an option given more than once.
    QStringList values(const QString& option) const { return parser_.values(option); }

    QTextStream& out() const { return out_; }
    QTextStream& errors() const { return errors_; }
    int usageError(const QString& message) const { return ReportUsageError(errors_, message); }

  private:
    const QCommandLineParser& parser_;
    QStringList arguments_;
    QTextStream& out_;
    QTextStream& errors_;
};

}  // namespace kvt::cli
