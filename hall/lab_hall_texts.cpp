/*
 * Turns the state of a lab session into the Russian words the teacher sees: the table of
 * candidates, the questions, the outcomes and the reasons a start or a shortcut failed. The
 * functions keep no state and show nothing; each builds a string or a list of them from its
 * arguments. CandidateHeaders and CandidateCells are built in parallel and must get the same
 * `marks`, or the cells slide under the wrong headers.
 */
#include "hall/lab_hall_texts.h"

#include <QDir>

namespace hall {

QString LabTitle() { return QStringLiteral("Тестирование по сети"); }

QStringList CandidateHeaders(bool marks) {
    QStringList headers{QStringLiteral("Участник"),  QStringLiteral("Класс"),
                        QStringLiteral("Компьютер"), QStringLiteral("Вопрос"),
                        QStringLiteral("Осталось"),  QStringLiteral("Верно")};
    if (marks) headers << QStringLiteral("Оценка");
    return headers << QStringLiteral("Состояние");
}

namespace {

// 125 seconds give "2:05": the remainder is padded to two digits. There is no hours part, so 5400
// seconds give "90:00". No value gives a dash, which differs from zero, "0:00".
QString TimeLeft(const std::optional<qint64>& seconds) {
    if (!seconds) return QStringLiteral("—");
    return QStringLiteral("%1:%2").arg(*seconds / 60).arg(*seconds % 60, 2, 10, QLatin1Char('0'));
}

// The order of the tests decides: an attempt both cut short and finished reads as cut short, and
// an allowed seat shows only while neither holds.
QString StateOf(const lab::CandidateRow& row) {
    if (row.cutShort) return QStringLiteral("прервано");
    if (row.finished) return QStringLiteral("закончил");
    if (row.seatAllowed) return QStringLiteral("может сменить место");
    return QStringLiteral("отвечает");
}

}  // namespace

QStringList CandidateCells(const lab::CandidateRow& row, bool marks) {
    // Trimming drops the space that join leaves when one part is empty; with both empty nothing
    // remains, and the address stands in for the name.
    const QString name = QStringList{row.surname, row.name}.join(u' ').trimmed();
    QStringList cells{name.isEmpty() ? row.address : name,
                      row.schoolClass,
                      row.address,
                      QStringLiteral("%1 из %2").arg(row.number).arg(row.total),
                      row.finished ? QStringLiteral("—") : TimeLeft(row.secondsLeft),
                      QString::number(row.right)};
    // A mark once finished; an attempt cut short has none.
    if (marks) cells << (row.cutShort ? QStringLiteral("—") : row.mark);
    return cells << StateOf(row);
}

QString LabState(bool resumed, bool ended) {
    if (ended) return QStringLiteral("Сессия завершена; попытки записаны.");
    return resumed ? QStringLiteral("Сессия продолжена.") : QStringLiteral("Сессия начата.");
}

QString StartFaultText(lab::LabServer::StartFault fault, const QString& test, quint16 port) {
    switch (fault) {
        // No fault has no words: the switch is left and an empty string returned.
        case lab::LabServer::StartFault::None:
            break;
        case lab::LabServer::StartFault::TestUnreadable:
            return QStringLiteral("Тест «%1» не читается.").arg(test);
        case lab::LabServer::StartFault::DatabaseFailed:
            return QStringLiteral("База данных сессий недоступна.");
        case lab::LabServer::StartFault::PortTaken:
            return QStringLiteral("Порт %1 занят: выберите другой.").arg(port);
    }
    return {};
}

QString OneSessionAtATime() { return QStringLiteral("Сессия уже идёт: сначала завершите её."); }

QString ChooseACandidate() { return QStringLiteral("Выберите участника в списке."); }

QString EndQuestion(int running) {
    return QStringLiteral(
               "Завершить сессию? Не законченных попыток: %1; они будут прерваны и "
               "записаны.")
        .arg(running);
}

QString RemoveQuestion(const QString& name) {
    return QStringLiteral("Удалить участника «%1»? Его попытка будет прервана.").arg(name);
}

QString EveryoneRunning() { return QStringLiteral("всем, кто отвечает"); }

QString ShortcutDialogCaption() { return QStringLiteral("Сохранить ярлык для учеников"); }

QString ShortcutFilter(const QString& suffix) { return QStringLiteral("Ярлык|*") + suffix; }

QString ShortcutSaved(const QString& path) {
    return QStringLiteral("Ярлык сохранён: %1").arg(QDir::toNativeSeparators(path));
}

QString ShortcutNoFolder(const QString& folder) {
    return QStringLiteral("Ярлык не сохранён: папки %1 нет.").arg(QDir::toNativeSeparators(folder));
}

QString ShortcutNotSaved(const QString& path, const QString& reason) {
    // Both values go into one arg call, so a "%2" inside the path stays as it is and is not
    // replaced by the reason.
    return QStringLiteral("Ярлык не сохранён: %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace hall
