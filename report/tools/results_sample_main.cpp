// Writes a sample test with generated attempts: QUESTIONS ATTEMPTS FOLDER.
#include <QCoreApplication>
#include <QTextStream>

#include "report/tools/results_sample.h"

// Returns 2 for a wrong number of arguments and 1 when no sample was written. QUESTIONS that is
// not a number is read as 0 and ends in 1 too. Only the test's path goes to standard output, so a
// script can capture it.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream errors(stderr);
    if (arguments.size() != 4) {
        errors << "usage: report_sample_writer QUESTIONS ATTEMPTS FOLDER\n";
        return 2;
    }
    const QString test =
        report::WriteResultsSample(arguments[3], arguments[1].toInt(), arguments[2].toInt());
    if (test.isEmpty()) {
        errors << "report_sample_writer: could not write the sample in " << arguments[3] << '\n';
        return 1;
    }
    QTextStream(stdout) << test << '\n';
    return 0;
}
