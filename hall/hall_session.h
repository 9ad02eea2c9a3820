// The teacher's window over one test: its questions, the attempts at it as
// they come, read from the places kvt results reads them from, and their
// item analysis. Qt Core only; it drives its window through HallView.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include "banks/bank.h"
#include "hall/hall_documents.h"
#include "hall/hall_tables.h"
#include "hall/hall_view.h"
#include "hall/reading_thread.h"
#include "report/item_analysis.h"

namespace hall {

// How often the attempts are read again, for the folders (network shares)
// whose changes no watcher sees.
inline constexpr std::chrono::milliseconds RescanInterval{3000};

class HallSession : public QObject {
    Q_OBJECT

  public:
    // The folders added to each test are remembered in `settings`.
    HallSession(HallView& view, QSettings& settings,
                std::chrono::milliseconds rescan = RescanInterval);
    ~HallSession() override;

    // The window is loaded.
    void InitHall();
    // "Открыть": the test asked for, its questions and its attempts.
    void OpenTest();
    // "Добавить папку попыток": one more folder of attempts for this test.
    void AddFolder();
    // "Забыть добавленные папки".
    void ForgetFolders();
    // "Обновить": reads the attempts again now.
    void RefreshAttempts();
    // "Выход".
    void ExitHall();
    // The days of the attempts shown were changed.
    void DatesChanged();
    // A question of the analysis was chosen (its index in the test).
    void ChooseQuestion(int index);

    // The documents (hall/hall_documents.h): of the open test, but for the
    // import, which needs none.
    // "Сохранить отчёт…" and "Печать…": the report on the attempts shown.
    void SaveReport();
    void PrintReport();
    // "Импорт вопросов…" and "Экспорт…".
    void ImportQuestions();
    void ExportTest();
    // "Печать листа…" and "Сохранить лист как PDF…".
    void PrintSheet();
    void SaveSheetAsPdf();
    const HallDocuments& documents() const { return documents_; }
    // "Подготовить папку результатов…": the results folder beside the open
    // test, or with none open beside a test asked for, made the lab's drop
    // box (hall/hall_session_drop_box.cpp).
    void PrepareResultsFolder();

    bool testOpen() const { return !testPath_.isEmpty(); }
    const QString& testPath() const { return testPath_; }
    // The open test's questions with their answers, as its file holds them.
    const std::vector<banks::BankQuestion>& testQuestions() const { return whole_; }
    // The analysis shown, or null before the first reading of the test.
    const report::ItemAnalysis* analysis() const { return shown_ ? &shown_->analysis : nullptr; }
    // The files the reading shown parsed; the others were kept from the
    // readings of the same test, folders and days before it.
    int filesParsed() const { return shown_ ? shown_->filesParsed : 0; }
    // Where the attempts are looked for: the test's own folders, then those added.
    QStringList folders() const;

  signals:
    // A reading of the attempts is on the window.
    void attemptsShown();

  private:
    // Whether a test is open, telling the teacher to open one when not.
    bool TestOpenForDocuments();
    void ReadAttempts();
    // Takes what the reading composed for the window.
    void Show(const std::shared_ptr<Reading>& reading);
    // Whether the attempts of the sources now asked for have been shown whole.
    bool WholeShown() const;
    void ShowAnalysis(AnalysisShown shown);
    void ShowSources(const Reading& reading);
    void WatchFolders(const QStringList& files);
    QString SettingsKey() const;

    HallView& view_;
    QSettings& settings_;

    QString testPath_;
    std::vector<report::TestQuestion> questions_;
    std::vector<banks::BankQuestion> whole_;
    QStringList ownFolders_;
    QStringList addedFolders_;
    int chosen_ = -1;

    ReadingThread thread_;
    int generation_ = 0;    // of the test and sources now asked for
    bool reading_ = false;  // one reading at a time...
    bool again_ = false;    // ...and one more once it is over
    std::shared_ptr<const Reading> shown_;
    QFileSystemWatcher watcher_;
    QTimer settle_;  // a burst of changes makes one reading
    QTimer rescan_;

    HallDocuments documents_;
};

}  // namespace hall
