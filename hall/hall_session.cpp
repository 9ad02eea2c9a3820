/*
 * Drives one test at a time: OpenTest checks the file, takes its questions and folders and asks
 * for a reading, which runs on thread_ and comes back to Show, in parts or whole. generation_
 * numbers the test, folders and days asked for; a change of them raises it before ReadAttempts, so
 * that Show can tell a reading of older sources and drop it. reading_ and again_ keep to one
 * reading at a time and fold the requests made meanwhile into one more. The watcher, through
 * settle_, and rescan_ repeat the reading of the same sources.
 */
#include "hall/hall_session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <utility>

#include "banks/refusal_texts.h"
#include "hall/document_texts.h"
#include "hall/hall_tables.h"
#include "report/printable_text.h"
#include "report/results_sources.h"
#include "report/test_questions.h"
#include "testfile/line_io.h"

namespace hall {

namespace {

const QString Caption = QStringLiteral("Результаты тестирования");
// Changes come in bursts (a file made, then written): one reading after them.
constexpr std::chrono::milliseconds SettleTime{200};

QString FolderList(const QStringList& folders) {
    QString text;
    for (const QString& folder : folders) {
        // Both texts go in by one arg call: chained calls would take a "%2" inside a folder's name
        // for the second place.
        text += QStringLiteral("\n  %1%2")
                    .arg(report::PrintableText(QDir::toNativeSeparators(folder)),
                         QFileInfo(folder).isDir() ? QString() : QStringLiteral(" (её нет)"));
    }
    return text;
}

}  // namespace

HallSession::HallSession(HallView& view, QSettings& settings, std::chrono::milliseconds rescan)
    : view_(view), settings_(settings), documents_(view.documents()) {
    // With the session as the context, Qt runs Show in the session's thread whichever thread
    // emits, so the members need no lock.
    connect(&thread_, &ReadingThread::read, this,
            [this](const std::shared_ptr<Reading>& reading) { Show(reading); });
    // Starting a running timer begins its wait anew: changes at 0, 100 and 150 ms make one reading
    // at 350 ms. Neither timer runs yet, as ReadAttempts needs a test open.
    settle_.setSingleShot(true);
    settle_.setInterval(SettleTime);
    connect(&settle_, &QTimer::timeout, this, [this] { ReadAttempts(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    rescan_.setInterval(rescan);
    connect(&rescan_, &QTimer::timeout, this, [this] { ReadAttempts(); });
}

// The reading thread waits for a reading under way as it ends.
HallSession::~HallSession() = default;

void HallSession::InitHall() {
    view_.setFileFilter(QString::fromUtf8(testfile::TestFileFilter.data(),
                                          static_cast<qsizetype>(testfile::TestFileFilter.size())));
    view_.setTitle(Caption);
    view_.showSources(QStringLiteral(
        "Откройте тест: «Открыть…» в меню «Файл» (Ctrl+O), или перетащите файл .kvt в окно."));
}

void HallSession::OpenTest() {
    const std::optional<QString> path = view_.askOpenFileName();
    if (!path) return;
    // Everything is read into locals and moved to the members only after the checks below have
    // passed.
    std::vector<banks::BankQuestion> whole;
    report::TestQuestions test = report::ReadTestQuestions(*path, &whole);
    const QString name = report::PrintableText(QFileInfo(*path).fileName());
    // A test that cannot be read leaves the one open as it was.
    if (!test.opened) {
        view_.showError(
            QStringLiteral("Не удалось открыть файл «%1»: %2").arg(name, test.notOpened), Caption);
        return;
    }
    if (test.damage != banks::Damage::None) {
        view_.showError(
            QStringLiteral("Файл «%1» повреждён в строке %2: %3")
                .arg(name, QString::number(test.damagedLine), banks::DamageText(test.damage)),
            Caption);
        return;
    }
    if (test.questions.empty()) {
        view_.showError(QStringLiteral("В файле «%1» нет ни одного вопроса.").arg(name), Caption);
        return;
    }

    // From here the test is replaced. The path comes first, since SettingsKey hashes it to find
    // the folders added to this test. questions_ and whole_ describe the same questions by the
    // same index and must change together.
    testPath_ = QFileInfo(*path).absoluteFilePath();
    questions_ = std::move(test.questions);
    whole_ = std::move(whole);
    ownFolders_ = report::RunnerResultFolders(testPath_);
    addedFolders_ = settings_.value(SettingsKey()).toStringList();
    chosen_ = -1;
    shown_.reset();
    view_.setTitle(QStringLiteral("%1 — %2").arg(name, Caption));
    view_.showTable(TableName::Questions, QuestionsTable(questions_, whole_));
    view_.showQuestion(QString());
    // No attempt until the first reading comes: nothing of the test before.
    ShowAnalysis(ComposeAnalysis(report::ItemAnalysis(questions_, false)));
    view_.showSources(QStringLiteral("Попытки читаются…"));
    // Raised before ReadAttempts, which puts the number into its request. If a reading of the
    // previous test is still under way, ReadAttempts only sets again_, and Show starts this test's
    // reading when that one ends.
    ++generation_;
    ReadAttempts();
    rescan_.start();
}

void HallSession::AddFolder() {
    if (!testOpen()) return;
    const std::optional<QString> folder = view_.askFolder();
    if (!folder) return;
    const QString path = QDir(*folder).absolutePath();
    // A folder already looked in, the test's own included, is not added twice; nothing is saved or
    // read again for it.
    if (folders().contains(path)) return;
    addedFolders_ << path;
    settings_.setValue(SettingsKey(), addedFolders_);
    ++generation_;
    ReadAttempts();
}

void HallSession::ForgetFolders() {
    if (!testOpen() || addedFolders_.isEmpty()) return;
    addedFolders_.clear();
    settings_.remove(SettingsKey());
    ++generation_;
    ReadAttempts();
}

void HallSession::RefreshAttempts() {
    // generation_ stays as it is, the sources being the same: once they have been shown whole, the
    // window keeps its tables until the new reading is complete.
    if (testOpen()) ReadAttempts();
}

void HallSession::ExitHall() { view_.closeWindow(); }

void HallSession::DatesChanged() {
    if (!testOpen()) return;
    // The days themselves are not kept here: ReadAttempts asks the view for them as it starts a
    // reading. The new number makes a reading with the earlier days stale.
    ++generation_;
    ReadAttempts();
}

void HallSession::ChooseQuestion(int index) {
    // Nothing can be shown before the first reading, as the text needs its figures. The index
    // comes from the window and is checked before it is used on whole_.
    if (!shown_ || index < 0 || static_cast<std::size_t>(index) >= whole_.size()) return;
    chosen_ = index;
    view_.showQuestion(
        QuestionText(shown_->analysis, whole_[std::size_t(index)], std::size_t(index)));
}

QStringList HallSession::folders() const { return ownFolders_ + addedFolders_; }

void HallSession::ReadAttempts() {
    if (reading_) {
        again_ = true;
        return;
    }
    reading_ = true;
    again_ = false;
    // The sources are gathered when a reading starts, not when it was asked for, so a reading put
    // off by again_ gets the folders and days of that later moment.
    report::AttemptSources sources{QFileInfo(testPath_).fileName(), ownFolders_, addedFolders_,
                                   view_.fromDate(), view_.toDate()};
    thread_.Start({generation_, std::move(sources), questions_, !WholeShown()});
}

bool HallSession::WholeShown() const {
    // A complete reading of generation 4 no longer counts once generation_ is 5: parts of the new
    // sources may then replace it on the window.
    return shown_ && shown_->complete && shown_->generation == generation_;
}

void HallSession::Show(const std::shared_ptr<Reading>& reading) {
    // A part leaves reading_ set, since the thread is still at work; only a complete reading lets
    // the next one start.
    if (!reading->complete) {
        // The attempts read so far, until these sources have been read whole once.
        if (reading->generation != generation_ || WholeShown()) return;
        shown_ = reading;
        ShowAnalysis(std::move(reading->shown));
        if (chosen_ >= 0) ChooseQuestion(chosen_);
        return;
    }
    reading_ = false;
    // A reading of an earlier test, folders or days is only the sign to read again.
    if (reading->generation != generation_) again_ = true;
    // Say reading 3 is under way when a folder is added: generation_ becomes 4 and again_ is set.
    // When 3 arrives, the reading of 4 starts and 3 is dropped. If the sources did not change, the
    // next reading starts too, but this one is still shown.
    if (again_) {
        ReadAttempts();
        if (reading->generation != generation_) return;
    }
    shown_ = reading;
    // Moving empties only the composed tables; the analysis stays in shown_ for ChooseQuestion and
    // the reports.
    ShowAnalysis(std::move(reading->shown));
    if (chosen_ >= 0) ChooseQuestion(chosen_);
    ShowSources(*reading);
    WatchFolders(reading->runningFiles);
    emit attemptsShown();
}

void HallSession::ShowAnalysis(AnalysisShown shown) {
    view_.showTable(TableName::Attempts, std::move(shown.attempts));
    view_.showTable(TableName::Analysis, std::move(shown.analysis));
    view_.showFigures(shown.figures, shown.notes);
    view_.showHistogram(shown.histogram);
}

void HallSession::ShowSources(const Reading& reading) {
    QString text = QStringLiteral("Попыток: %1. Просмотрены папки:%2")
                       .arg(reading.analysis.attempts())
                       .arg(FolderList(reading.gathered.folders));
    if (reading.gathered.outsideDates > 0) {
        text +=
            QStringLiteral("\nПопыток вне выбранных дней: %1.").arg(reading.gathered.outsideDates);
    }
    if (!reading.problems.isEmpty()) {
        text += QStringLiteral("\nНе прочитаны или помечены:\n  ") +
                reading.problems.join(QStringLiteral("\n  "));
    }
    view_.showSources(text);
}

// The folders, the test's own folder (where the folder beside it appears),
// and the files of the attempts still running, which grow.
void HallSession::WatchFolders(const QStringList& files) {
    QStringList wanted = files;
    wanted << QFileInfo(testPath_).absolutePath();
    for (const QString& folder : folders()) {
        if (QFileInfo(folder).isDir()) wanted << folder;
    }
    // The watcher itself is asked what it watches, because it drops a path that is deleted or
    // renamed; such a path, if wanted again, is then added anew. Paths in both lists are left
    // alone.
    QStringList watched = watcher_.files() + watcher_.directories();
    QStringList gone;
    for (const QString& path : watched) {
        if (!wanted.contains(path)) gone << path;
    }
    if (!gone.isEmpty()) watcher_.removePaths(gone);
    QStringList added;
    for (const QString& path : wanted) {
        // The test's own folder may also be among the folders of attempts, so a path can be wanted
        // twice.
        if (!watched.contains(path) && !added.contains(path)) added << path;
    }
    if (!added.isEmpty()) watcher_.addPaths(added);
}

// Each test's folders under a key of its own: the hash of its path, as a key
// of QSettings may not hold every character a path does.
QString HallSession::SettingsKey() const {
    return QStringLiteral("attemptFolders/") +
           QString::fromLatin1(
               QCryptographicHash::hash(testPath_.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool HallSession::TestOpenForDocuments() {
    if (testOpen()) return true;
    view_.showError(texts::OpenTestFirst(), texts::NoTestCaption());
    return false;
}

void HallSession::SaveReport() {
    if (!TestOpenForDocuments()) return;
    // Between the opening of a test and its first reading there is no analysis, and the command
    // does nothing. While the first reading runs, the report covers the attempts shown so far.
    if (const report::ItemAnalysis* shown = analysis()) documents_.SaveReport(testPath_, *shown);
}

void HallSession::PrintReport() {
    if (!TestOpenForDocuments()) return;
    if (const report::ItemAnalysis* shown = analysis()) documents_.PrintReport(testPath_, *shown);
}

void HallSession::ImportQuestions() { documents_.ImportQuestions(testPath_); }

void HallSession::ExportTest() {
    if (TestOpenForDocuments()) documents_.ExportTest(testPath_);
}

void HallSession::PrintSheet() {
    if (TestOpenForDocuments()) documents_.PrintSheet(testPath_);
}

void HallSession::SaveSheetAsPdf() {
    if (TestOpenForDocuments()) documents_.SaveSheetAsPdf(testPath_);
}

}  // namespace hall
