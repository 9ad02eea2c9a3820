// The live view of a session of the lab's server: the addresses and the code
// in large type, a row a candidate, and the teacher's buttons. A window of
// its own beside the hall's, humble: each button calls one operation of the
// session, which drives it through LabView.
#pragma once

#include <QWidget>

#include "hall/documents_window.h"
#include "hall/lab_hall_session.h"
#include "hall/lab_view.h"

class QLabel;
class QTableView;

namespace hall {

class CellTableModel;

class LabWindow : public QWidget, public LabView {
  public:
    LabWindow(HallView& hallView, HallSession& hall, QWidget* parent = nullptr);

    LabHallSession& session() { return session_; }

    std::optional<LabStart> askLabStart(const LabStart& start) override;
    void showLabBoard(const LabBoard& board) override;
    void showCandidates(const Table& rows) override;
    std::optional<int> chosenCandidate() const override;
    std::optional<int> askMinutes(const QString& whom) override;
    bool confirm(const QString& text, const QString& title) override;
    void showLabError(const QString& text) override;
    std::optional<QString> askShortcutPath(const FileQuestion& question) override;
    void showLabStatus(const QString& text) override;

  private:
    QLabel* title_ = nullptr;
    QLabel* links_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* state_ = nullptr;
    CellTableModel* rows_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* status_ = nullptr;
    // The hall's file dialog, for the shortcut. A link chosen is the link, not
    // what it leads to (Windows' dialog follows a .lnk otherwise).
    WindowDocuments documents_{this, QFileDialog::DontResolveSymlinks};
    LabHallSession session_;
};

}  // namespace hall
