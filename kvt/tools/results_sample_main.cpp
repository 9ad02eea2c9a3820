// Writes a sample test with generated attempts: QUESTIONS ATTEMPTS FOLDER.
#include <QCoreApplication>
#include <QTextStream>

#include "kvt/tools/results_sample.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream errors(stderr);
    // The program's own path counts as the first argument, so three operands make a size of 4.
    if (arguments.size() != 4) {
        errors << "usage: kvt_results_sample QUESTIONS ATTEMPTS FOLDER\n";
        return 2;
    }
    // toInt() yields 0 for text that is no number, and that 0 is passed on; an empty path back
    // means failure.
    const QString test =
        kvt::WriteResultsSample(arguments[3], arguments[1].toInt(), arguments[2].toInt());
    if (test.isEmpty()) {
        errors << "kvt_results_sample: could not write the sample in " << arguments[3] << '\n';
        return 1;
    }
    QTextStream(stdout) << test << '\n';
    return 0;
}
