#include "journal/attempt_journal.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "journal/attempt_file.h"
#include "journal/attempt_places.h"
#include "journal/attempt_reader.h"
#include "journal/candidate.h"

namespace journal {

namespace {

QDateTime Now() {
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc());
}

}  // namespace

AttemptJournal::AttemptJournal(Candidate candidate) : candidate_(std::move(candidate)) {}

void AttemptJournal::begin(const QString& testPath) {
    if (!candidate_) candidate_ = CurrentCandidate();
    const Candidate& candidate = *candidate_;
    Running attempt;
    attempt.header.id = NewAttemptId();
    attempt.header.part = 0;  // no file made yet
    attempt.header.testName = QFileInfo(testPath).fileName();
    attempt.header.candidate = candidate;
    attempt.header.start = Now();
    attempt.fileName =
        AttemptFileName(attempt.header.start, candidate.host, candidate.login, attempt.header.id);
    attempt.folders = ResultFolders(testPath);
    running_ = std::move(attempt);
    Write({});
}

void AttemptJournal::graded(const GradedQuestion& question) {
    if (running_) Write(QuestionLine(question));
}

void AttemptJournal::finished(std::int64_t right, std::int64_t wrong, const QString& share) {
    if (!running_) return;
    Write(FinishedLine(right, wrong, share, Now()));
    running_.reset();
}

void AttemptJournal::cutShort() {
    if (!running_) return;
    Write(CutShortLine(Now()));
    running_.reset();
}

QString AttemptJournal::currentFile() const { return running_ ? running_->path : QString(); }

// Makes the attempt's file in the folder of its place, with a header of the
// next part. Every place after the first, beside the test, is in the
// candidate's own data folder, which no one else is to read.
bool AttemptJournal::StartPart() {
    Running& attempt = *running_;
    const QString& folder = attempt.folders[attempt.place];
    const bool personal = attempt.place > 0;
    attempt.folder = OpenResultFolder(folder, personal);
    const QByteArray name = attempt.fileName.toUtf8();
    if (!attempt.folder.isValid() || !CreateAttemptFile(attempt.folder, name, personal)) {
        return false;
    }
    // A file once made counts as a part, even if its header failed.
    ++attempt.header.part;
    if (!AppendAttemptLine(attempt.folder, name, HeaderLine(attempt.header))) return false;
    attempt.path = QDir(folder).filePath(attempt.fileName);
    return true;
}

// Writes the line (none: the header alone) where the attempt goes now, or
// moves on to the next place when it cannot.
void AttemptJournal::Write(const QByteArray& line) {
    Running& attempt = *running_;
    for (; attempt.place < attempt.folders.size(); ++attempt.place, attempt.path.clear()) {
        if (attempt.path.isEmpty() && !StartPart()) continue;
        if (line.isEmpty() || AppendAttemptLine(attempt.folder, attempt.fileName.toUtf8(), line)) {
            return;
        }
    }
    // No place takes it: the line is lost, and the test goes on.
}

}  // namespace journal
