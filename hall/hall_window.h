// The teacher's window: the pages "Вопросы", "Попытки", "Анализ вопросов"
// and "Тест в целом" over one HallSession, and the menu "Файл". It holds no
// logic: each event calls one operation of the session, which drives the
// window through HallView.
#pragma once

#include <QMainWindow>
#include <QSettings>
#include <array>

#include "hall/documents_window.h"
#include "hall/hall_session.h"
#include "hall/hall_view.h"
#include "qtcommon/common_dialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

namespace hall {

class CellTableModel;
class HistogramWidget;
class LabWindow;

class HallWindow : public QMainWindow, public HallView {
  public:
    // The folders added to each test are remembered in `settings`.
    explicit HallWindow(QSettings& settings, QWidget* parent = nullptr);
    ~HallWindow() override;

    HallSession& session() { return session_; }
#ifdef EXAMHALL_LAB
    // The live view of the lab's server, hidden until a session starts.
    LabWindow& lab() { return *lab_; }
#endif

    // Once the window shows, "Открыть" as if the teacher had chosen this file.
    void openOnceShown(const QString& fileName);

    void setTitle(const QString& title) override;
    void showTable(TableName table, Table content) override;
    void showQuestion(const QString& text) override;
    void showFigures(const std::vector<std::pair<QString, QString>>& figures,
                     const QStringList& notes) override;
    void showHistogram(const std::vector<HistogramBar>& bars) override;
    void showSources(const QString& text) override;
    QDate fromDate() const override;
    QDate toDate() const override;
    void showError(const QString& text, const QString& title) override;
    void showMessage(const QString& text, const QString& title) override;
    void setFileFilter(const QString& filter) override;
    std::optional<QString> askOpenFileName() override;
    std::optional<QString> askFolder() override;
    void closeWindow() override;
    DocumentsView& documents() override { return documents_; }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QWidget* makeQuestionsPage();
    QWidget* makeAttemptsPage();
    QWidget* makeAnalysisPage();
    QWidget* makeTestPage();
    // `stretched`, the column that takes the width left (the last where it is
    // below 0); the others fit their texts.
    QTableView* makeTable(TableName table, const char* name, const QString& accessibleName,
                          int stretched);
    void openFile(const QString& fileName);

    QTabWidget* pages_ = nullptr;
    std::array<CellTableModel*, 4> models_{};  // by TableName, then the figures
    std::array<QSortFilterProxyModel*, 3> sorted_{};
    std::array<QCheckBox*, 2> dateChecks_{};  // from, to
    std::array<QDateEdit*, 2> dates_{};
    QPlainTextEdit* sources_ = nullptr;
    QPlainTextEdit* question_ = nullptr;
    QLabel* figureNotes_ = nullptr;
    HistogramWidget* histogram_ = nullptr;
    qtcommon::CommonDialog commonDialog1_;
    WindowDocuments documents_{this};  // before the session, which holds it
    HallSession session_;
#ifdef EXAMHALL_LAB
    LabWindow* lab_ = nullptr;
#endif
};

}  // namespace hall
