// What the lab's session in the hall needs of its window: the dialog of a
// session's settings, the live view of the candidates, and the questions put
// to the teacher. The Qt window implements it; the tests use a plain fake.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "hall/documents_view.h"
#include "hall/hall_view.h"
#include "lab/lab_server.h"
#include "lab/session_settings.h"

namespace hall {

// What "Провести тестирование…" starts: the test, the port and the settings.
struct LabStart {
    QString testPath;
    int questionCount = 0;  // of the test, for the questions drawn; 0 when unknown
    quint16 port = lab::DefaultPort;
    lab::SessionSettings settings;
};

// What the candidates need to join, in large type.
struct LabBoard {
    QString title;      // the test's
    QStringList links;  // http://ADDRESS:PORT/, one an address
    QString code;       // six digits
    QString state;      // new or resumed, or ended
};

class LabView {
  public:
    virtual ~LabView() = default;

    // The settings dialog, filled with `start`; nothing on a cancel.
    virtual std::optional<LabStart> askLabStart(const LabStart& start) = 0;
    // The live view, shown and raised.
    virtual void showLabBoard(const LabBoard& board) = 0;
    // A row a candidate.
    virtual void showCandidates(const Table& rows) = 0;
    // The row chosen in the live view, or nothing.
    virtual std::optional<int> chosenCandidate() const = 0;
    // The minutes to add, or nothing on a cancel.
    virtual std::optional<int> askMinutes(const QString& whom) = 0;
    // A question with "Да" and "Нет"; true for "Да".
    virtual bool confirm(const QString& text, const QString& title) = 0;
    virtual void showLabError(const QString& text) = 0;
    // The file a shortcut for the candidates goes to, asked in the file
    // dialog; nothing on a cancel.
    virtual std::optional<QString> askShortcutPath(const FileQuestion& question) = 0;
    // The live view's status line: what the last operation did.
    virtual void showLabStatus(const QString& text) = 0;
};

}  // namespace hall
