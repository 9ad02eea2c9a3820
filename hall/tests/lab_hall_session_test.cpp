// "Провести тестирование…" through the fake views: a real server on a free
// port of the loopback, candidates joining over real HTTP, the teacher's
// operations on their rows, the session ended into the hall's attempts, a
// session started again resumed, and the shortcut for the candidates saved.
#include "hall/lab_hall_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "hall/lab_hall_texts.h"
#include "hall/test_support/fake_hall_view.h"
#include "hall/test_support/fake_lab_view.h"
#include "hall/test_support/home_folder.h"
#include "hall/test_support/readings.h"
#include "lab/test_support/fake_clock.h"
#include "lab/test_support/http_client.h"
#include "lab/test_support/served_test.h"
#include "qtcommon/platform/program_shortcut.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace hall::testing {
namespace {

// Columns of the candidates' table.
constexpr std::size_t Name = 0, Class = 1, Address = 2, Question = 3, Left = 4, Right = 5,
                      State = 6;

// Members are built in the order declared and need it: settings takes its path from folder, hall
// takes hallView and settings, and lab's initializer calls NewLab, which uses all of these but
// settings, and labView and clock too. On the way out the client and the lab go before the hall,
// and the folder goes last.
class LabHallSessionTest : public ::testing::Test {
  protected:
    // Runs after the members are built, so lab is already there when the test is opened. It has to
    // find the open test at StartLab, not in its constructor.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        testPath = QDir(folder.path()).filePath(QStringLiteral("Физика.kvt"));
        ASSERT_TRUE(lab::testing::WriteServedTest(testPath, lab::testing::ThreeQuestions()));
        // Queued before OpenTest, which takes no path itself and has to get one from the view.
        hallView.fileAnswers.push_back(testPath);
        hall.OpenTest();
        LabStart answer;
        answer.port = 0;  // any free one
        answer.settings.timeLimitMinutes = 10;
        // The answer the start dialog gives unless a test changes it before starting. An empty
        // optional stands for a cancelled dialog.
        labView.startAnswer = answer;
    }

    // The data folder is the same at each call, so a lab made later finds what an earlier one
    // stored; resuming a session depends on this.
    std::unique_ptr<LabHallSession> NewLab() {
        return std::make_unique<LabHallSession>(labView, hallView, hall, clock,
                                                QDir(folder.path()).filePath("data"));
    }

    // Starts the lab and a client of its port.
    void Start() {
        lab->StartLab();
        ASSERT_NE(lab->session(), nullptr);
        // The port is asked of the lab after the start, as the settings asked for port 0 and the
        // real number is known once the server listens.
        client = std::make_unique<lab::testing::HttpClient>(lab->port());
    }

    // The first name is fixed, so a row reads as the surname and "Иван". The status check doesn't
    // stop the test: a refused join gives an empty token, which then fails where it is used.
    QString Join(const QString& surname, const QString& schoolClass = QStringLiteral("9А")) {
        const lab::testing::HttpReply reply =
            client->Post(QStringLiteral("/api/join"), {{"code", lab->session()->code()},
                                                       {"surname", surname},
                                                       {"name", QStringLiteral("Иван")},
                                                       {"class", schoolClass}});
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json.value(QStringLiteral("token")).toString();
    }

    // Gives the same answer, 2, to whichever question is asked. With ThreeQuestions that is right
    // for the first and wrong for the other two, so answering all three leaves one right. Returns
    // the HTTP status for the test to check.
    int Answer(const QString& token, int number) {
        return client
            ->Post(QStringLiteral("/api/answer"),
                   {{"token", token}, {"number", number}, {"marks", QJsonArray{2}}})
            .status;
    }

    QTemporaryDir folder;
    QString testPath;
    // An ini file in the temporary folder, so that a run neither reads nor changes the settings of
    // the person running it.
    QSettings settings{QDir(folder.path()).filePath("hall.ini"), QSettings::IniFormat};
    FakeHallView hallView;
    HallSession hall{hallView, settings};
    FakeLabView labView;
    // Stands in for real time, so the time left can be compared to the second, as with "10:00".
    lab::testing::FakeClock clock;
    std::unique_ptr<LabHallSession> lab = NewLab();
    std::unique_ptr<lab::testing::HttpClient> client;
};

TEST_F(LabHallSessionTest, TheDialogOffersTheOpenTestWithTheDefaults) {
    // Cancels the dialog. The view still records what it was offered, and that is what gets
    // checked.
    labView.startAnswer.reset();
    lab->StartLab();
    ASSERT_TRUE(labView.asked);
    EXPECT_EQ(labView.asked->testPath, testPath);
    EXPECT_EQ(labView.asked->questionCount, 3);
    EXPECT_EQ(labView.asked->port, lab::DefaultPort);
    EXPECT_EQ(labView.asked->settings, lab::SessionSettings{});
    EXPECT_EQ(lab->session(), nullptr);  // cancelled: nothing started
}

TEST_F(LabHallSessionTest, TheBoardTellsTheAddressesAndCodeAndTheRowsTheCandidates) {
    Start();
    EXPECT_EQ(lab->session()->settings().timeLimitMinutes, 10);
    EXPECT_EQ(labView.board.title, QStringLiteral("Физика"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{6}$")).match(labView.board.code).hasMatch());
    // Without this an empty list would pass the loop below with nothing checked.
    ASSERT_FALSE(labView.board.links.isEmpty());
    for (const QString& link : labView.board.links) {
        EXPECT_TRUE(link.startsWith(QStringLiteral("http://"))) << link.toStdString();
        // The address has to carry the port really taken, not the 0 asked for.
        EXPECT_TRUE(link.endsWith(QStringLiteral(":%1/").arg(lab->port()))) << link.toStdString();
    }
    EXPECT_EQ(labView.board.state, QStringLiteral("Сессия начата."));

    const QString first = Join(QStringLiteral("Иванов"));
    Join(QStringLiteral("Петров"), QStringLiteral("9Б"));
    EXPECT_EQ(Answer(first, 1), 200);
    // Well within the limit of ten minutes, so the attempt goes on and its state stays "отвечает".
    clock.Advance(90);
    ASSERT_EQ(labView.candidates.rows.size(), 2u);
    // No marks were set for this session, so the table has no column for them and State is at its
    // plain index.
    EXPECT_EQ(labView.candidates.headers, CandidateHeaders(false));
    EXPECT_FALSE(labView.candidates.headers.contains(QStringLiteral("Оценка")));
    EXPECT_EQ(labView.cell(0, Name), QStringLiteral("Иванов Иван"));
    EXPECT_EQ(labView.cell(0, Class), QStringLiteral("9А"));
    EXPECT_EQ(labView.cell(0, Address), QStringLiteral("127.0.0.1"));
    // The number is that of the question being answered: one answer given moves it from 1 to 2,
    // while the other candidate stays at 1.
    EXPECT_EQ(labView.cell(0, Question), QStringLiteral("2 из 3"));
    EXPECT_EQ(labView.cell(0, Right), QStringLiteral("1"));
    EXPECT_EQ(labView.cell(0, State), QStringLiteral("отвечает"));
    EXPECT_EQ(labView.cell(1, Name), QStringLiteral("Петров Иван"));
    EXPECT_EQ(labView.cell(1, Class), QStringLiteral("9Б"));
    EXPECT_EQ(labView.cell(1, Question), QStringLiteral("1 из 3"));
    EXPECT_EQ(labView.cell(1, Right), QStringLiteral("0"));
}

TEST_F(LabHallSessionTest, MinutesGoToTheChosenOrToEveryone) {
    Start();
    Join(QStringLiteral("Иванов"));
    Join(QStringLiteral("Петров"));
    EXPECT_EQ(labView.cell(0, Left), QStringLiteral("10:00"));

    labView.minutes = 5;
    // The index of a row, here Петров's. Only that row gains: 10:00 and 5 minutes make 15:00, and
    // the other stays at 10:00.
    labView.chosen = 1;
    lab->AddMinutes();
    EXPECT_EQ(labView.minutesAskedFor, QStringLiteral("Петров Иван"));
    EXPECT_EQ(labView.cell(0, Left), QStringLiteral("10:00"));
    EXPECT_EQ(labView.cell(1, Left), QStringLiteral("15:00"));

    // With no row chosen the minutes go to both, on top of what each has: 10:00 becomes 12:00 and
    // 15:00 becomes 17:00.
    labView.chosen.reset();
    labView.minutes = 2;
    lab->AddMinutes();
    EXPECT_EQ(labView.minutesAskedFor, EveryoneRunning());
    EXPECT_EQ(labView.cell(0, Left), QStringLiteral("12:00"));
    EXPECT_EQ(labView.cell(1, Left), QStringLiteral("17:00"));

    labView.minutes.reset();  // cancelled
    lab->AddMinutes();
    EXPECT_EQ(labView.cell(0, Left), QStringLiteral("12:00"));
}

TEST_F(LabHallSessionTest, AnotherSeatIsAllowedAndARemovalConfirmedFirst) {
    Start();
    Join(QStringLiteral("Иванов"));
    const QString second = Join(QStringLiteral("Петров"));

    lab->AllowOtherSeat();  // none chosen
    EXPECT_EQ(labView.errors.back(), ChooseACandidate());
    labView.chosen = 1;
    lab->AllowOtherSeat();
    EXPECT_EQ(labView.cell(1, State), QStringLiteral("может сменить место"));
    // The same token means the candidate is back in the same attempt. A second attempt would also
    // show as a third row in the count below.
    EXPECT_EQ(Join(QStringLiteral("Петров")), second);  // from this seat again

    // The teacher says no: the question is put with the candidate's name, and the row has to stay.
    labView.yes = false;
    lab->RemoveCandidate();
    EXPECT_EQ(labView.confirmed, RemoveQuestion(QStringLiteral("Петров Иван")));
    EXPECT_EQ(labView.candidates.rows.size(), 2u);
    labView.yes = true;
    lab->RemoveCandidate();
    ASSERT_EQ(labView.candidates.rows.size(), 1u);
    EXPECT_EQ(labView.cell(0, Name), QStringLiteral("Иванов Иван"));
    // Removal reaches the server as well as the table: the token handed out at the join is refused
    // from now on.
    EXPECT_EQ(client->Post(QStringLiteral("/api/state"), {{"token", second}}).status, 403);
}

// In a session with marks, a finished candidate's mark after the right
// answers; none yet for one answering, none at all for one cut short.
TEST_F(LabHallSessionTest, AFinishedCandidatesMarkIsShownWhenTheSessionGivesMarks) {
    // Set before Start, as the session takes its settings when it begins.
    labView.startAnswer->settings.marks = lab::MarkThresholds{90, 75, 30};
    Start();
    const QString finished = Join(QStringLiteral("Иванов"));
    Join(QStringLiteral("Петров"));
    for (int number = 1; number <= 3; ++number) EXPECT_EQ(Answer(finished, number), 200);
    // The mark's column comes in right after Right, which moves the state one further. That is why
    // State + 1 is read in this test.
    const std::size_t mark = Right + 1;
    EXPECT_EQ(labView.candidates.headers, CandidateHeaders(true));
    // value() gives an empty string for an index out of range, so a missing column fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(labView.candidates.headers.value(qsizetype(mark)), QStringLiteral("Оценка"));
    EXPECT_EQ(labView.cell(0, Right), QStringLiteral("1"));
    EXPECT_EQ(labView.cell(0, mark), QStringLiteral("3"));  // 1 of 3 is 33 %, at least 30 %
    EXPECT_EQ(labView.cell(0, State + 1), QStringLiteral("закончил"));
    // Empty while the attempt may still earn a mark; the dash after the end says that none will
    // come.
    EXPECT_EQ(labView.cell(1, mark), QString());
    EXPECT_EQ(labView.cell(1, State + 1), QStringLiteral("отвечает"));

    lab->EndLab();
    EXPECT_EQ(labView.cell(0, mark), QStringLiteral("3"));
    EXPECT_EQ(labView.cell(1, mark), QStringLiteral("—"));
    EXPECT_EQ(labView.cell(1, State + 1), QStringLiteral("прервано"));
}

TEST_F(LabHallSessionTest, EndingCutsAttemptsShortIntoTheHallsAttempts) {
    Start();
    const QString running = Join(QStringLiteral("Иванов"));
    Join(QStringLiteral("Петров"));
    EXPECT_EQ(Answer(running, 1), 200);

    labView.yes = false;
    lab->EndLab();
    // Two, as both candidates are still answering, the one with an answer given as well as the one
    // with none.
    EXPECT_EQ(labView.confirmed, EndQuestion(2));
    EXPECT_FALSE(lab->session()->ended());
    labView.yes = true;
    lab->EndLab();
    EXPECT_TRUE(lab->session()->ended());
    EXPECT_EQ(labView.board.state, LabState(false, true));
    EXPECT_TRUE(labView.board.links.isEmpty());
    EXPECT_EQ(labView.cell(0, State), QStringLiteral("прервано"));
    EXPECT_EQ(labView.cell(1, State), QStringLiteral("прервано"));

    // The attempts may reach the hall's table some time after EndLab returns, so the rows are
    // waited for before they are read.
    ASSERT_TRUE(
        ShownWhen(hall, [&] { return hallView.table(TableName::Attempts).rows.size() == 2; }));
    QStringList names;
    for (const auto& row : hallView.table(TableName::Attempts).rows) {
        names.append(row.at(0).text);
        // Cut short, an attempt has the questions answered and no more.
        EXPECT_EQ(row.at(3).text, row.at(0).text == QStringLiteral("Иванов Иван")
                                      ? QStringLiteral("1 из 3")
                                      : QStringLiteral("0 из 3"));
    }
    // Sorted so that the test doesn't depend on the order in which the attempts arrived.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Иванов Иван"), QStringLiteral("Петров Иван")}));

    // One session at a time only while it runs: an ended one makes way.
    lab->StartLab();
    EXPECT_FALSE(lab->session()->ended());
    // The same test and data folder as before, yet a fresh session: one that has ended is not
    // picked up again.
    EXPECT_FALSE(lab->session()->resumed());
}

TEST_F(LabHallSessionTest, OneSessionAtATimeAndAStartAgainResumesIt) {
    Start();
    Join(QStringLiteral("Иванов"));
    const QString code = lab->session()->code();
    lab->StartLab();
    EXPECT_EQ(labView.errors.back(), OneSessionAtATime());
    // The refused start has left the running session as it was.
    EXPECT_EQ(lab->session()->code(), code);

    // The new lab is built before the assignment destroys the old one, so for a moment there are
    // two. The new one is started after the old is gone.
    lab = NewLab();  // the hall closed and opened again
    // Emptied so that the row checked below can't be one left from before the reopening.
    labView.candidates = {};
    // Also replaces the client, as the new server again takes any free port, which may be another
    // one.
    Start();
    EXPECT_TRUE(lab->session()->resumed());
    EXPECT_EQ(lab->session()->code(), code);
    EXPECT_EQ(labView.board.state, QStringLiteral("Сессия продолжена."));
    ASSERT_EQ(labView.candidates.rows.size(), 1u);
    EXPECT_EQ(labView.cell(0, Name), QStringLiteral("Иванов Иван"));
}

TEST_F(LabHallSessionTest, APortTakenIsToldAndNothingStarts) {
    Start();
    FakeLabView otherView;
    LabStart answer;
    answer.port = lab->port();
    otherView.startAnswer = answer;
    // A view of its own keeps its errors apart from the first lab's, which goes on holding the
    // port.
    LabHallSession other(otherView, hallView, hall, clock, QDir(folder.path()).filePath("data"));
    other.StartLab();
    EXPECT_EQ(other.session(), nullptr);
    ASSERT_EQ(otherView.errors.size(), 1u);
    EXPECT_EQ(otherView.errors.front(),
              StartFaultText(lab::LabServer::StartFault::PortTaken, testPath, lab->port()));
    // The line above compares with the same function that makes the text, so the port's presence
    // in it is checked on its own.
    EXPECT_TRUE(otherView.errors.front().contains(QString::number(lab->port())));
}

TEST_F(LabHallSessionTest, TheShortcutStartsTheRunnerWithTheFirstAddressWhereTheTeacherChooses) {
    lab->SaveShortcut();  // no session yet
    // Without a session there is no address to point a shortcut at, so the file dialog isn't even
    // opened.
    EXPECT_FALSE(labView.shortcutAsked);
    Start();
    const QString suffix = examforge::ShortcutSuffix();
    labView.shortcutPath.reset();  // cancelled
    lab->SaveShortcut();
    ASSERT_TRUE(labView.shortcutAsked);
    EXPECT_EQ(labView.shortcutAsked->caption, ShortcutDialogCaption());
    EXPECT_EQ(labView.shortcutAsked->filter, QStringLiteral("Ярлык|*") + suffix);
    // The offered name is the test's title with the suffix; the folder is left to a test of its
    // own.
    EXPECT_EQ(QFileInfo(labView.shortcutAsked->offered).fileName(),
              QStringLiteral("Физика") + suffix);
    EXPECT_EQ(labView.status, QString());

    // The suffix added to a name given without it.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Физика 9А"));
    labView.shortcutPath = path;
    lab->SaveShortcut();
    EXPECT_EQ(labView.status, ShortcutSaved(path + suffix));
    EXPECT_TRUE(labView.status.startsWith(QStringLiteral("Ярлык сохранён: ")));
    ASSERT_FALSE(labView.board.links.isEmpty());
    QFile written(path + suffix);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
#ifdef _WIN32
    // The length is given because the bytes include zeros, and a plain C string would end at the
    // first of them.
    EXPECT_TRUE(written.readAll().startsWith(QByteArray("\x4c\x00\x00\x00", 4)));
#else
    // The whole file is compared, so the order of the keys and the last line break count too. The
    // address is the first on the board.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("[Desktop Entry]\n"
                                                                   "Type=Application\n"
                                                                   "Name=Физика\n"
                                                                   "Exec=examdesk %1\n"
                                                                   "Icon=org.examforge.Runner\n"
                                                                   "Terminal=false\n")
                                                        .arg(labView.board.links.front()));
#endif
}

TEST_F(LabHallSessionTest, AShortcutThatCannotBeWrittenIsToldAndLeavesNothing) {
    Start();
    const QDir base(folder.path());
    const QString suffix = examforge::ShortcutSuffix();
    ASSERT_TRUE(base.mkdir(QStringLiteral("Ярлык") + suffix));  // a folder of the shortcut's name
    // Taken after the folder is made, and with hidden entries, so that a half-written or temporary
    // file left beside it would show as a difference.
    const QStringList before =
        base.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Where the folder is there, the system's reason after the path.
    const struct {
        QString path;
        QString told;
        bool systemReason;
    } cases[] = {
        {base.filePath(QStringLiteral("нет/Ярлык") + suffix),
         ShortcutNoFolder(base.filePath(QStringLiteral("нет"))), false},
        {base.filePath(QStringLiteral("Ярлык") + suffix),
         ShortcutNotSaved(base.filePath(QStringLiteral("Ярлык") + suffix), {}), true},
    };
    for (const auto& one : cases) {
        labView.shortcutPath = one.path;
        lab->SaveShortcut();
        EXPECT_TRUE(labView.status.startsWith(one.told)) << labView.status.toStdString();
        // For the missing folder the text has to be exactly the one told. For the name already
        // taken by a folder it has to be longer, by the system's reason.
        EXPECT_EQ(labView.status.size() > one.told.size(), one.systemReason)
            << labView.status.toStdString();
        EXPECT_EQ(base.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
    // The listing above doesn't look inside folders, so this one is checked apart: nothing may
    // have been written into it.
    EXPECT_TRUE(QDir(base.filePath(QStringLiteral("Ярлык") + suffix)).isEmpty());
}

// Where HOME puts the Desktop and the Documents: Linux (Windows asks the
// Shell for them).
#ifndef _WIN32

TEST_F(LabHallSessionTest, TheShortcutIsOfferedOnTheDesktopOrElseInTheDocuments) {
    Start();
    const QDir home(QDir(folder.path()).filePath(QStringLiteral("home")));
    const HomeFolder moved(home.path());
    QStringList offered;
    // mkdir makes no parent folders, so it needs the home folder to be there already. With no
    // Desktop yet, the Documents have to be offered.
    ASSERT_TRUE(home.mkdir(QStringLiteral("Documents")));
    lab->SaveShortcut();
    offered << QFileInfo(labView.shortcutAsked->offered).absolutePath();
    // Both folders exist from here on, and the Desktop has to win.
    ASSERT_TRUE(home.mkdir(QStringLiteral("Desktop")));
    lab->SaveShortcut();
    offered << QFileInfo(labView.shortcutAsked->offered).absolutePath();
    EXPECT_EQ(offered, (QStringList{home.filePath(QStringLiteral("Documents")),
                                    home.filePath(QStringLiteral("Desktop"))}));
}

#endif

}  // namespace
}  // namespace hall::testing
