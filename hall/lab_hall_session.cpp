/*
 * Runs the teacher's side of a lab session: starts a server for a test, shows its board and
 * candidates, and carries out the commands on them. StartLab installs a server only once it has
 * started, and Started then connects its session's signals to ShowBoard and ShowRows, which keep
 * the view current. ShowRows also refills tokens_, through which the row chosen in the view is
 * turned into a candidate. The other commands do nothing unless a session is running.
 */
#include "hall/lab_hall_session.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "hall/lab_hall_texts.h"
#include "lab/lab_test.h"
#include "lab/lan_addresses.h"
#include "qtcommon/platform/program_place.h"
#include "qtcommon/platform/program_shortcut.h"

namespace hall {

namespace {

// Where the teacher puts a shortcut to copy to the seats: the Desktop, or
// the Documents where there is none.
QString ShortcutFolder() {
    for (const auto location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // A location may be named and yet not exist, so the folder itself is checked before it is
        // offered.
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    }
    return QDir::homePath();
}

// The test's title as a file's name: what no system allows in one replaced.
QString FileNameOf(const QString& title) {
    QString name = title.trimmed();
    for (QChar& c : name) {
        // Control characters go as well: "1/2: A?" becomes "1_2_ A_".
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    }
    return name.isEmpty() ? QStringLiteral("Тест") : name;
}

}  // namespace

LabHallSession::LabHallSession(LabView& view, HallView& hallView, HallSession& hall,
                               const lab::Clock& clock, QString dataFolder)
    : view_(view),
      hallView_(hallView),
      hall_(hall),
      clock_(clock),
      dataFolder_(std::move(dataFolder)) {
    // Only sets the pace; Started decides whether the timer runs.
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, &LabHallSession::ShowRows);
}

// The server stops listening; its session stays in the database, resumed
// by the next start with that test and port.
LabHallSession::~LabHallSession() = default;

// Null until a server has started. An ended session is still returned, so its board and rows stay
// readable; Running tells the two apart.
const lab::LabSession* LabHallSession::session() const {
    return server_ ? server_->session() : nullptr;
}

quint16 LabHallSession::port() const { return server_ ? server_->port() : 0; }

bool LabHallSession::Running() const { return session() && !session()->ended(); }

void LabHallSession::StartLab() {
    // A running session is not replaced: its board is shown again instead.
    if (Running()) {
        view_.showLabError(OneSessionAtATime());
        ShowBoard();
        return;
    }
    LabStart start;
    start.testPath = hall_.testPath();
    // With no test open in the hall the teacher picks one; a cancel here or in the next dialog
    // leaves everything as it was.
    if (start.testPath.isEmpty()) {
        const std::optional<QString> asked = hallView_.askOpenFileName();
        if (!asked) return;
        start.testPath = *asked;
    }
    // A test that cannot be read does not stop the start here: the count just keeps its default.
    if (const std::optional<lab::LabTest> test = lab::ReadLabTest(start.testPath)) {
        start.questionCount = int(test->questions.size());
    }
    const std::optional<LabStart> chosen = view_.askLabStart(start);
    if (!chosen) return;

    // Held locally until it has started, so a failed start leaves the earlier server, and the
    // ended session it may hold, in place.
    auto server = std::make_unique<lab::LabServer>(clock_);
    lab::ServerOptions options;
    options.testPath = chosen->testPath;
    options.port = chosen->port;
    options.settings = chosen->settings;
    options.dataFolder = dataFolder_;
    const lab::LabServer::StartFault fault = server->Start(options);
    if (fault != lab::LabServer::StartFault::None) {
        view_.showLabError(StartFaultText(fault, chosen->testPath, chosen->port));
        return;
    }
    // Destroys the earlier server together with its session, which also drops the connections made
    // to it.
    server_ = std::move(server);
    Started();
}

// Expects server_ to have just been set with a started session, since it is used unchecked.
void LabHallSession::Started() {
    lab::LabSession* session = server_->session();
    title_ = session->test().title;
    connect(session, &lab::LabSession::candidateChanged, this, &LabHallSession::ShowRows);
    connect(session, &lab::LabSession::candidateRemoved, this, [this] {
        ShowRows();
        hall_.RefreshAttempts();  // the attempt cut short
    });
    // The ended board goes without links, and the hall reads its attempts again.
    connect(session, &lab::LabSession::sessionEnded, this, [this] {
        tick_.stop();
        ShowBoard();
        ShowRows();
        hall_.RefreshAttempts();
    });
    // With a time limit the rows are redrawn every second; without one they change on the
    // session's signals alone.
    if (session->settings().timeLimitMinutes > 0) tick_.start();
    ShowBoard();
    ShowRows();
}

// Needs a session, running or ended: the pointer is not checked, so it is called only where one
// exists.
void LabHallSession::ShowBoard() {
    const lab::LabSession* running = session();
    LabBoard board;
    board.title = title_;
    board.code = running->code();
    board.state = LabState(running->resumed(), running->ended());
    if (!running->ended()) board.links = lab::PageLinks(server_->port());
    view_.showLabBoard(board);
}

// Rebuilds headers, rows and tokens_ together, so that row k on screen is always tokens_[k].
// Without a session it shows the headers alone.
void LabHallSession::ShowRows() {
    const lab::LabSession* running = session();
    const bool marks = running && running->settings().marks.has_value();
    Table table;
    table.headers = CandidateHeaders(marks);
    tokens_.clear();
    if (running) {
        for (const lab::CandidateRow& row : running->candidates()) {
            tokens_.append(row.token);
            std::vector<Cell> cells;
            for (const QString& text : CandidateCells(row, marks)) cells.push_back({text, {}, {}});
            table.rows.push_back(std::move(cells));
        }
    }
    view_.showCandidates(table);
}

std::optional<QString> LabHallSession::Chosen() {
    const std::optional<int> row = view_.chosenCandidate();
    // The view's row is checked against the present list, which may have become shorter since it
    // was chosen.
    if (!row || *row < 0 || *row >= tokens_.size()) {
        view_.showLabError(ChooseACandidate());
        return std::nullopt;
    }
    return tokens_[*row];
}

QString LabHallSession::NameOf(const QString& token) const {
    for (const lab::CandidateRow& row : session()->candidates()) {
        // The name is the first cell, so it does not matter that the marks are left out. A token
        // no longer listed gives an empty name.
        if (row.token == token) return CandidateCells(row, false).front();
    }
    return {};
}

void LabHallSession::EndLab() {
    if (!Running()) return;
    int running = 0;
    // Counts those still working: 12 candidates with 9 finished makes the question speak of 3.
    for (const lab::CandidateRow& row : session()->candidates()) running += row.finished ? 0 : 1;
    if (!view_.confirm(EndQuestion(running), LabTitle())) return;
    server_->session()->EndSession();
}

void LabHallSession::AddMinutes() {
    if (!Running()) return;
    const std::optional<int> row = view_.chosenCandidate();
    // Unlike in Chosen, no chosen row is not an error here: the minutes then go to everyone.
    const bool one = row && *row >= 0 && *row < tokens_.size();
    const std::optional<int> minutes =
        view_.askMinutes(one ? NameOf(tokens_[*row]) : EveryoneRunning());
    if (!minutes || *minutes <= 0) return;
    if (one) {
        server_->session()->AddMinutesFor(tokens_[*row], *minutes);
    } else {
        server_->session()->AddMinutes(*minutes);
    }
}

void LabHallSession::AllowOtherSeat() {
    if (!Running()) return;
    if (const std::optional<QString> token = Chosen()) {
        server_->session()->AllowOtherSeat(*token);
    }
}

void LabHallSession::RemoveCandidate() {
    if (!Running()) return;
    // The token is taken before the question is asked, so rows rebuilt while it is open do not
    // change who is removed.
    const std::optional<QString> token = Chosen();
    if (!token || !view_.confirm(RemoveQuestion(NameOf(*token)), LabTitle())) return;
    server_->session()->RemoveCandidate(*token);
}

void LabHallSession::SaveShortcut() {
    if (!Running()) return;
    const QString suffix = examforge::ShortcutSuffix();
    const std::optional<QString> chosen =
        view_.askShortcutPath({ShortcutDialogCaption(), ShortcutFilter(suffix),
                               QDir(ShortcutFolder()).filePath(FileNameOf(title_) + suffix)});
    if (!chosen) return;
    QString path = *chosen;
    // Adds the suffix where the teacher typed a name without it, whatever the case of its letters.
    if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
    const QFileInfo file(path);
    // Checked before writing, so that a missing folder gets a message of its own.
    if (!file.absoluteDir().exists()) {
        view_.showLabStatus(ShortcutNoFolder(file.absolutePath()));
        return;
    }
    const examforge::ProgramShortcut shortcut{
        title_.isEmpty() ? file.completeBaseName() : title_,
        examforge::InstalledProgram(QStringLiteral("examdesk")),
        lab::PageLinks(server_->port()).front(), QStringLiteral("org.examforge.Runner")};
    const QString reason = examforge::WriteProgramShortcut(shortcut, path);
    // An empty reason means that the shortcut was written.
    view_.showLabStatus(reason.isEmpty() ? ShortcutSaved(path) : ShortcutNotSaved(path, reason));
}

}  // namespace hall
