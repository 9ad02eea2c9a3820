/*
 * Turns an ended attempt from the store into the text of one journal file and puts it into the
 * first results folder that takes it. ExportAttempt fills in the header, Lines renders header,
 * questions and end as one block of bytes, and the folders are then tried in turn with that same
 * name and block. The code here keeps no state between calls.
 */
#include "lab/attempt_export.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "journal/attempt_file.h"
#include "journal/attempt_lines.h"
#include "journal/attempt_places.h"
#include "journal/attempt_reader.h"
#include "lab/attempt_result.h"

namespace lab {

namespace {

// Fixes the UTC offset in force at that moment, so the value no longer depends on the zone's
// rules: 09:00 UTC on a machine three hours ahead becomes 12:00 with offset +03:00.
QDateTime Local(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc());
}

// A session that asks no names knows its candidates by their seats.
QString FullName(const StoredCandidate& candidate) {
    // The join puts its space in even beside an empty part; trimming drops it, so two empty names
    // really come out empty and the address is used.
    const QString name = QStringList{candidate.surname, candidate.name}.join(u' ').trimmed();
    return name.isEmpty() ? candidate.address : name;
}

// The key's digits as the runner records them: a single answer's last named.
QString KeyDigits(const LabQuestion& question) {
    QString digits;
    for (int k = 0; k < 4; ++k) {
        if (!question.correct[static_cast<std::size_t>(k)]) continue;
        // With the flags set at k = 0 and k = 2, a multiple question gives "13", a single one "3",
        // as each later digit replaces the one before.
        if (!question.multiple) digits.clear();
        digits += QChar(u'1' + k);
    }
    return digits;
}

QByteArray Lines(const LabTest& test, const StoredCandidate& candidate,
                 const journal::AttemptHeader& header) {
    QByteArray lines = journal::HeaderLine(header);
    std::vector<int> put = candidate.questionOrder;
    std::sort(put.begin(), put.end());  // the journal keeps the order of the lines
    const bool finished = candidate.ending == Ending::Finished;
    for (int index : put) {
        const LabQuestion& question = test.questions[static_cast<std::size_t>(index)];
        journal::GradedQuestion graded{
            question.line, question.digest, KeyDigits(question), {}, false};
        bool answered = false;
        for (const StoredAnswer& answer : candidate.answers) {
            if (answer.question != index) continue;
            graded.marks = answer.marks;
            graded.right = answer.right;
            answered = true;
        }
        // The questions not reached count as wrong only when the time ran
        // out; cut short, the attempt is over the questions answered.
        if (answered || finished) lines += journal::QuestionLine(graded);
    }
    const QDateTime end = Local(candidate.ended);
    if (finished) {
        // A finished attempt has a line above for each question put, the same set ResultOf counts
        // over.
        const AttemptResult result = ResultOf(candidate);
        lines += journal::FinishedLine(result.right, result.wrong, result.share, end);
    } else {
        lines += journal::CutShortLine(end);
    }
    return lines;
}

}  // namespace

QString ExportAttempt(const LabTest& test, const StoredCandidate& candidate, const QString& mark,
                      const QString& login) {
    journal::AttemptHeader header;
    header.id = journal::NewAttemptId();
    header.testName = QFileInfo(test.path).fileName();
    header.candidate = {login, FullName(candidate), candidate.address};
    header.start = Local(candidate.joined);
    header.schoolClass = candidate.schoolClass;
    header.gradedBy = QString::fromLatin1(GraderName);
    header.mark = mark;
    const QString fileName = journal::AttemptFileName(header.start, header.candidate.host,
                                                      FullName(candidate), header.id);
    const QByteArray name = fileName.toUtf8();
    // Built once, before any folder is tried, so the id in the header and the one in the file name
    // stay the same wherever the file lands.
    const QByteArray lines = Lines(test, candidate, header);

    const QStringList folders = journal::ResultFolders(test.path);
    for (qsizetype place = 0; place < folders.size(); ++place) {
        const bool personal = place > 0;  // the teacher's own data folder
        const examforge::FolderHandle folder = journal::OpenResultFolder(folders[place], personal);
        if (!folder.isValid() || !journal::CreateAttemptFile(folder, name, personal)) continue;
        if (journal::AppendAttemptLine(folder, name, lines)) {
            return QDir(folders[place]).filePath(fileName);
        }
    }
    return {};
}

}  // namespace lab
