// A small program over the journal for the drop-box check
// (scripts/check_drop_box.sh), run as different users:
//   journal_drop_box_probe write TEST_PATH   takes a test of three questions
//       as the user it runs as and prints the path of the attempt's file
//   journal_drop_box_probe read FOLDER       prints "attempt LOGIN OWNER
//       QUESTIONS FULL NAME" for each attempt the folder shows this user, and
//       "skipped FILE: REASON" for each file it cannot read
#include <QCoreApplication>
#include <iostream>

#include "journal/attempt_journal.h"
#include "journal/attempt_reader.h"

namespace {

int Write(const QString& testPath) {
    journal::AttemptJournal journal;
    journal.begin(testPath);
    const QString file = journal.currentFile();
    for (int line = 1; line <= 3; ++line) {
        journal.graded({line, journal::LineDigest(std::to_string(line)), QStringLiteral("1"),
                        QStringLiteral("1"), true});
    }
    journal.finished(3, 0, QStringLiteral("100%"));
    std::cout << file.toStdString() << std::endl;
    return file.isEmpty() ? 1 : 0;
}

int Read(const QString& folder) {
    journal::ReadAttempts(
        {folder},
        [](const journal::Attempt& attempt) {
            std::cout << "attempt " << attempt.candidate.login.toStdString() << ' '
                      << attempt.fileOwners.join(u',').toStdString() << ' '
                      << attempt.questions.size() << ' ' << attempt.candidate.fullName.toStdString()
                      << std::endl;
        },
        [](const journal::ReadFailure& failure) {
            std::cout << "skipped " << failure.file.toStdString() << ": "
                      << failure.reason.toStdString() << std::endl;
        });
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("examdesk"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) return 2;
    if (arguments[1] == QStringLiteral("write")) return Write(arguments[2]);
    if (arguments[1] == QStringLiteral("read")) return Read(arguments[2]);
    return 2;
}
