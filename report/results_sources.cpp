/*
 * Decides which attempts enter a report and passes them to the analysis. SourcesOf describes where
 * to look and for what; GatherAttempts reads those folders, drops attempts of other tests and then
 * those outside the dates, and adds the rest to the caller's ItemAnalysis while counting what it
 * met.
 */
#include "report/results_sources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace report {

namespace {

// Both bounds are inclusive and an invalid one is open. An attempt without a valid start passes
// only when neither bound is set.
bool InDates(const journal::Attempt& attempt, const AttemptSources& sources) {
    const QDate day = attempt.start.date();
    if (sources.from.isValid() && (!day.isValid() || day < sources.from)) return false;
    if (sources.to.isValid() && (!day.isValid() || day > sources.to)) return false;
    return true;
}

}  // namespace

QStringList RunnerResultFolders(const QString& testPath) {
    // The data folder is the runner's: journal::ResultFolders names it after
    // the application.
    const QString ownName = QCoreApplication::applicationName();
    // The name is global to the process, so it is put back straight after the one call that needs
    // it.
    QCoreApplication::setApplicationName(QStringLiteral("examdesk"));
    QStringList folders = journal::ResultFolders(testPath);
    QCoreApplication::setApplicationName(ownName);
    return folders;
}

AttemptSources SourcesOf(const QString& testPath, const QStringList& extraFolders,
                         const QDate& from, const QDate& to) {
    return {QFileInfo(testPath).fileName(), RunnerResultFolders(testPath), extraFolders, from, to};
}

Gathered GatherAttempts(const AttemptSources& sources, ItemAnalysis& analysis,
                        const GatheringNotes& notes, const AttemptsSource& read) {
    Gathered gathered;
    gathered.folders = sources.ownFolders + sources.extraFolders;
    // A file's owner means something where the candidate's runner wrote it;
    // a folder of copies is owned by whoever copied it.
    QSet<QString> written;
    for (const QString& folder : sources.ownFolders) {
        // The canonical path is empty for a folder that does not exist; kept, it would match a
        // file whose own path cannot be resolved.
        const QString canonical = QDir(folder).canonicalPath();
        if (!canonical.isEmpty()) written.insert(canonical);
    }
    const OwnerCheck ownerMeans = [&](const QString& file) {
        // Compares the file's immediate folder, links resolved, so a runner's folder also listed
        // among the extra ones still counts as its own.
        return written.contains(QFileInfo(file).canonicalPath());
    };
    const AttemptsSource source = read ? read : AttemptsSource(journal::ReadAttempts);
    // The callbacks hold references to locals of this function, so a source must make all its
    // calls before it returns.
    source(
        gathered.folders,
        [&](const journal::Attempt& attempt) {
            // A folder from elsewhere may hold the attempts of other tests.
            if (attempt.testName != sources.testName && !analysis.sharesQuestionWith(attempt)) {
                return;
            }
            // Tested after the test's identity, so that outsideDates counts no attempts of
            // unrelated tests.
            if (!InDates(attempt, sources)) {
                ++gathered.outsideDates;
                return;
            }
            // Such an attempt is reported but still added: leaving it out of the figures is up to
            // the analysis.
            if (!attempt.sameIdFiles.isEmpty()) {
                ++gathered.sameIdAttempts;
                if (notes.sameId) notes.sameId(attempt);
            }
            analysis.add(attempt, ownerMeans);
            if (notes.taken) notes.taken(attempt);
        },
        [&](const journal::ReadFailure& failure) {
            ++gathered.readFailures;
            if (notes.readFailure) notes.readFailure(failure);
        });
    return gathered;
}

}  // namespace report
