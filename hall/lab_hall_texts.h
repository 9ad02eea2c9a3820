// The words of "Провести тестирование…" and of its live view.
#pragma once

#include <QString>
#include <QStringList>

#include "lab/lab_server.h"
#include "lab/lab_session.h"

namespace hall {

QString LabTitle();
// The live view's columns; the mark's after the right answers in a session
// that gives marks.
QStringList CandidateHeaders(bool marks);
// The cells of a candidate's row, in the order of the headers.
QStringList CandidateCells(const lab::CandidateRow& row, bool marks);
// What the session is: new, resumed or ended.
QString LabState(bool resumed, bool ended);
QString StartFaultText(lab::LabServer::StartFault fault, const QString& test, quint16 port);
QString OneSessionAtATime();
QString ChooseACandidate();
QString EndQuestion(int running);
QString RemoveQuestion(const QString& name);
QString EveryoneRunning();
// The shortcut for the candidates: the file dialog's caption and filter,
// what was done, and why not.
QString ShortcutDialogCaption();
QString ShortcutFilter(const QString& suffix);
QString ShortcutSaved(const QString& path);
QString ShortcutNoFolder(const QString& folder);
QString ShortcutNotSaved(const QString& path, const QString& reason);

}  // namespace hall
