// "Провести тестирование…": one session of the lab's server at a time,
// started in the hall's process over a test and its settings, and what the
// teacher sees and does while it runs. Qt Core only; it drives its window
// through LabView.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "hall/hall_session.h"
#include "hall/lab_view.h"
#include "lab/clock.h"
#include "lab/lab_server.h"

namespace hall {

class LabHallSession : public QObject {
    Q_OBJECT

  public:
    // The test open in `hall` is the one offered, and the attempts ended
    // are read into it at once; `dataFolder` holds the
    // lab's database (empty: the program's own); port 0 in the dialog's
    // answer listens on any free one (the tests).
    LabHallSession(LabView& view, HallView& hallView, HallSession& hall,
                   const lab::Clock& clock = lab::SystemClock(), QString dataFolder = {});
    ~LabHallSession() override;

    // "Провести тестирование…": the settings asked, then the server started,
    // or the session of that test and port resumed; the live view shown.
    void StartLab();
    // The live view's buttons. Those about one candidate act on the row chosen.
    void EndLab();
    void AddMinutes();
    void AllowOtherSeat();
    void RemoveCandidate();
    // "Сохранить ярлык для учеников…": a shortcut that starts the runner with
    // the session's first address, where the teacher chooses (the Desktop
    // offered, or the Documents); the outcome in the status line.
    void SaveShortcut();

    // The session running, or null.
    const lab::LabSession* session() const;
    quint16 port() const;
    // The tokens of the rows shown, in their order.
    const QStringList& tokens() const { return tokens_; }

  private:
    bool Running() const;
    void Started();
    void ShowBoard();
    void ShowRows();
    // The token of the chosen row, telling the teacher to choose when none is.
    std::optional<QString> Chosen();
    QString NameOf(const QString& token) const;

    LabView& view_;
    HallView& hallView_;
    HallSession& hall_;
    const lab::Clock& clock_;
    QString dataFolder_;
    std::unique_ptr<lab::LabServer> server_;
    QString title_;
    QStringList tokens_;
    QTimer tick_;  // the time left shown goes down
};

}  // namespace hall
