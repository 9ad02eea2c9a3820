// A lab of thirty candidates, from "Провести тестирование…" to the report,
// in the hall's real window on the offscreen platform: the test opened
// through "Файл — Открыть…", the session set up in the real settings dialog
// (names asked, answers in a random order, marks 5/4/3 by 85/70/50 %, the
// result shown), thirty candidates over HTTP joining with the code the live
// view shows and answering all at once, round by round, as a class does, a
// known pattern of right and wrong; three of them stop half-way. The teacher
// ends the session in the live view; the attempts page then holds the
// thirty, its figures are those of the built kvt results over the same
// folder, and the report saved by "Сохранить отчёт…" is kvt's -o page byte
// for byte. With HALL_SCREENSHOTS naming a folder, the dialog, the live view
// mid-session, the attempts, the item analysis and the test as a whole are
// saved there as hall-lab-class-*.png (scripts/hall_lab_screenshots.sh).
//
// The test, "Физика 9А", has ten questions, single and multiple in turn.
// Candidate k (0 to 29) answers question q (0 to 9) right when
// (7k + 3q) mod 10 < 3 + (7k mod 8): for each k the left side takes every
// value 0 to 9 once, so a candidate who answers all gets 3 + (7k mod 8) of
// ten right, from 3 to 10, each count by three or four candidates. A right
// answer marks the key's texts, a wrong one the first other text of a single
// question and every other text of a multiple one. Candidates 4, 13 and 22
// stop after 5, 3 and 7 answers, 3, 2 and 4 of them right: cut short, their
// attempts hold those answers alone and no mark, so the last question is
// reached by 27. The 27 who finish:
//   right of 10    3  4  5  6  7  8  9 10
//   candidates     4  3  2  3  3  4  4  4
//   mark           2  2  3  3  4  4  5  5
// so marks 5 eight times, 4 seven, 3 five and 2 seven, in the live view,
// the hall's attempts and kvt's report alike; the mean share 181/270 =
// 67.0%, the median 70%.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "hall/hall_window.h"
#include "hall/lab_window.h"
#include "hall/test_support/readings.h"
#include "lab/test_support/http_client.h"
#include "lab/test_support/served_test.h"
#include "qtcommon/test_support/modal_answer.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace hall::testing {
namespace {

using lab::testing::HttpReply;
using lab::testing::PlainQuestion;
using qtcommon::testing::WhenShown;

constexpr int Candidates = 30;
constexpr int Questions = 10;

std::vector<PlainQuestion> PhysicsQuestions() {
    return {
        {false, U"Единица силы?", {U"ньютон", U"джоуль", U"ватт", U"паскаль"}, U"1"},
        {true, U"Какие величины векторные?", {U"скорость", U"масса", U"сила", U"время"}, U"13"},
        {false, U"Единица работы?", {U"ватт", U"джоуль", U"ньютон", U"кельвин"}, U"2"},
        {true,
         U"Какие единицы — основные в СИ?",
         {U"метр", U"ньютон", U"килограмм", U"секунда"},
         U"134"},
        {false,
         U"Скорость света в вакууме, км/с?",
         {U"3 000", U"30 000", U"300 000", U"3 000 000"},
         U"3"},
        {true,
         U"Какие явления тепловые?",
         {U"плавление льда", U"кипение воды", U"эхо", U"радуга"},
         U"12"},
        {false,
         U"Прибор для измерения давления?",
         {U"термометр", U"амперметр", U"динамометр", U"барометр"},
         U"4"},
        {true, U"Какие вещества — проводники?", {U"медь", U"стекло", U"графит", U"резина"}, U"13"},
        {false,
         U"Ускорение свободного падения на Земле, Н/кг?",
         {U"9,8", U"8,9", U"1,6", U"98"},
         U"1"},
        {true,
         U"Что из этого — виды энергии?",
         {U"кинетическая", U"потенциальная", U"внутренняя", U"инертная"},
         U"123"},
    };
}

// The class, 9А.
const char* const Surnames[Candidates] = {
    "Абрамов", "Белова",  "Васильев",  "Григорьева", "Дмитриев", "Егорова",
    "Жуков",   "Зайцева", "Ильин",     "Козлова",    "Лебедев",  "Морозова",
    "Никитин", "Орлова",  "Павлов",    "Романова",   "Соколов",  "Тихонова",
    "Устинов", "Фролова", "Харитонов", "Царёва",     "Чернов",   "Шубина",
    "Щукин",   "Юдина",   "Яковлев",   "Андреева",   "Борисов",  "Виноградова"};
const char* const Names[Candidates] = {"Артём",  "Алиса",  "Борис",   "Вера",   "Глеб",   "Дарья",
                                       "Егор",   "Злата",  "Иван",    "Ксения", "Лев",    "Мария",
                                       "Никита", "Ольга",  "Пётр",    "Полина", "Семён",  "Таисия",
                                       "Фёдор",  "Ульяна", "Тимофей", "Софья",  "Роман",  "Анна",
                                       "Марк",   "Юлия",   "Ярослав", "Ева",    "Максим", "Милана"};
constexpr const char* SchoolClass = "9А";

QString FullName(int k) {
    return QString::fromUtf8(Surnames[k]) + u' ' + QString::fromUtf8(Names[k]);
}

// Of ten, when every question is answered.
int RightOfAll(int k) { return 3 + (7 * k) % 8; }

bool AnswersRight(int k, int question) { return (7 * k + 3 * question) % 10 < RightOfAll(k); }

// The answers a candidate gives before they stop.
int AnswersGiven(int k) {
    static const std::map<int, int> stopping{{4, 5}, {13, 3}, {22, 7}};
    const auto stop = stopping.find(k);
    return stop == stopping.end() ? Questions : stop->second;
}

// The answers given by the time the live view is pictured: some are ahead.
int AnswersMidSession(int k) { return std::min(AnswersGiven(k), 2 + k % 7); }

// Right among a candidate's first `given` answers.
int RightOfFirst(int k, int given) {
    int right = 0;
    for (int question = 0; question < given; ++question) right += AnswersRight(k, question);
    return right;
}

// The mark of the thresholds set in the dialog, 85, 70 and 50 %.
QString MarkOf(int right) {
    const int percent = right * 100 / Questions;
    return percent >= 85   ? QStringLiteral("5")
           : percent >= 70 ? QStringLiteral("4")
           : percent >= 50 ? QStringLiteral("3")
                           : QStringLiteral("2");
}

// The texts of a table's cells, row by row, as it shows them.
std::vector<QStringList> ModelRows(const QAbstractItemModel& model) {
    std::vector<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            cells << model.index(row, column).data().toString();
        }
        rows.push_back(cells);
    }
    return rows;
}

// One candidate at their seat: the token of the join and the state shown.
struct Seat {
    QString token;
    QJsonObject state;
    int given = 0;
};

class LabClassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        testPath = PathOf("Физика 9А.kvt");
        ASSERT_TRUE(lab::testing::WriteServedTest(testPath, questions));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString PathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

    static QString Shots() { return qEnvironmentVariable("HALL_SCREENSHOTS"); }

    static void Picture(QWidget& widget, const char* name) {
        QApplication::processEvents();
        if (!Shots().isEmpty()) {
            widget.grab().save(QDir(Shots()).filePath(QString::fromLatin1(name) + ".png"));
        }
    }

    template <typename Control>
    static Control* Find(QWidget* in, const char* name) {
        auto* found = in->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Drops a menu of the bar down with the mouse and clicks its item.
    void ClickMenuItem(int menu, const char* item) {
        QMenuBar* bar = window.menuBar();
        QAction* title = bar->actions().at(menu);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(title->menu()));
        QAction* action = Find<QAction>(&window, item);
        QTest::mouseClick(title->menu(), Qt::LeftButton, {},
                          title->menu()->actionGeometry(action).center());
    }

    // A click on the box itself: a box as wide as the dialog takes none
    // beyond its caption.
    static void Tick(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }

    // "Файл — Открыть…", then "Сеть — Провести тестирование…" set up as a
    // teacher of this class does and started.
    void StartTheLab() {
        qtcommon::testing::ChooseInFileDialog(testPath);
        ClickMenuItem(0, "open");
        ASSERT_EQ(window.session().testPath(), testPath);
        bool answered = false;
        WhenShown<QDialog>([&](QDialog* dialog) {
            answered = dialog->objectName() == QStringLiteral("labStartDialog");
            if (!answered) return;
            EXPECT_TRUE(Find<QCheckBox>(dialog, "askName")->isChecked());
            EXPECT_TRUE(Find<QCheckBox>(dialog, "showResult")->isChecked());
            Find<QSpinBox>(dialog, "labPort")->setValue(0);
            Tick(Find<QCheckBox>(dialog, "shuffleAnswers"));
            Tick(Find<QCheckBox>(dialog, "marks"));
            for (const auto& [name, percent] :
                 {std::pair{"markFive", 85}, std::pair{"markFour", 70},
                  std::pair{"markThree", 50}}) {
                auto* spin = Find<QSpinBox>(dialog, name);
                spin->setFocus();
                spin->selectAll();
                QTest::keyClicks(spin, QString::number(percent));
            }
            auto* begin = Find<QPushButton>(dialog, "labBegin");
            begin->setFocus();
            Picture(*dialog, "hall-lab-class-settings");
            QTest::mouseClick(begin, Qt::LeftButton);
        });
        ClickMenuItem(1, "startLab");
        ASSERT_TRUE(answered);
        const lab::LabSession* session = window.lab().session().session();
        ASSERT_NE(session, nullptr);
        const lab::SessionSettings& set = session->settings();
        EXPECT_TRUE(set.askName);
        EXPECT_TRUE(set.shuffleAnswers);
        EXPECT_FALSE(set.shuffleQuestions);
        EXPECT_TRUE(set.showResult);
        EXPECT_EQ(set.marks, (lab::MarkThresholds{85, 70, 50}));
        port = window.lab().session().port();
        code = Find<QLabel>(&window.lab(), "labCode")->text();
        EXPECT_EQ(code.size(), 6);
        // The board's addresses are the machine's network ones, when it has any.
        const QString links = Find<QLabel>(&window.lab(), "labLinks")->text();
        EXPECT_TRUE(links.isEmpty() || links.contains(QStringLiteral(":%1/").arg(port)))
            << links.toStdString();
    }

    // Each request sent at once, as a class answers, and every reply
    // awaited within a bound far above what the loopback takes.
    std::vector<HttpReply> PostAll(const QString& path, const std::vector<QJsonObject>& bodies) {
        std::vector<std::unique_ptr<QNetworkReply>> sent;
        QEventLoop loop;
        int open = int(bodies.size());
        for (const QJsonObject& body : bodies) {
            QNetworkRequest request(
                QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            sent.emplace_back(
                network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
            QObject::connect(sent.back().get(), &QNetworkReply::finished, &loop, [&] {
                if (--open == 0) loop.quit();
            });
        }
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (open > 0) loop.exec();
        std::vector<HttpReply> replies;
        for (const auto& reply : sent) {
            HttpReply got;
            if (reply->isFinished()) {
                got.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                got.body = reply->readAll();
                got.json = QJsonDocument::fromJson(got.body).object();
            }
            replies.push_back(got);
        }
        return replies;
    }

    // The whole class joins at once with the code on the board.
    void JoinTheClass() {
        lab::testing::HttpClient client(port);
        const HttpReply session = client.Get(QStringLiteral("/api/session"));
        ASSERT_EQ(session.status, 200);
        EXPECT_EQ(session.json.value("title").toString(), QStringLiteral("Физика 9А"));
        EXPECT_TRUE(session.json.value("askName").toBool());
        EXPECT_EQ(session.json.value("total").toInt(), Questions);
        std::vector<QJsonObject> joins;
        for (int k = 0; k < Candidates; ++k) {
            joins.push_back({{"code", code},
                             {"surname", QString::fromUtf8(Surnames[k])},
                             {"name", QString::fromUtf8(Names[k])},
                             {"class", QString::fromUtf8(SchoolClass)}});
        }
        const std::vector<HttpReply> replies = PostAll(QStringLiteral("/api/join"), joins);
        for (int k = 0; k < Candidates; ++k) {
            ASSERT_EQ(replies[std::size_t(k)].status, 200) << replies[std::size_t(k)].body.data();
            seats[std::size_t(k)].token = replies[std::size_t(k)].json.value("token").toString();
            seats[std::size_t(k)].state = replies[std::size_t(k)].json.value("state").toObject();
        }
    }

    // The marks for the question the state shows, found by their texts.
    QJsonArray Marks(int k, const QJsonObject& state) const {
        const QJsonObject shown = state.value("question").toObject();
        const int number = state.value("number").toInt();
        const PlainQuestion& question = questions[std::size_t(number - 1)];
        EXPECT_EQ(shown.value("text").toString().toStdU32String(), question.text);
        const bool right = AnswersRight(k, number - 1);
        QJsonArray marks;
        const QJsonArray answers = shown.value("answers").toArray();
        for (int position = 0; position < answers.size(); ++position) {
            const std::u32string text = answers[position].toString().toStdU32String();
            const auto at = std::find(question.answers.begin(), question.answers.end(), text);
            EXPECT_NE(at, question.answers.end()) << answers[position].toString().toStdString();
            const auto digit = char32_t(U'1' + (at - question.answers.begin()));
            if ((question.key.find(digit) != std::u32string::npos) == right) {
                marks.append(position + 1);
            }
        }
        // A single question takes one mark: the first other text when wrong.
        if (!question.multiple) {
            while (marks.size() > 1) marks.removeLast();
        }
        return marks;
    }

    // Rounds of the class answering at once, each candidate the question on
    // their screen, until each has given `target(k)` answers.
    void AnswerUntil(const std::function<int(int)>& target) {
        for (;;) {
            std::vector<int> answering;
            std::vector<QJsonObject> bodies;
            for (int k = 0; k < Candidates; ++k) {
                const Seat& seat = seats[std::size_t(k)];
                if (seat.given >= target(k)) continue;
                answering.push_back(k);
                bodies.push_back({{"token", seat.token},
                                  {"number", seat.state.value("number").toInt()},
                                  {"marks", Marks(k, seat.state)}});
            }
            if (answering.empty()) return;
            const std::vector<HttpReply> replies = PostAll(QStringLiteral("/api/answer"), bodies);
            for (std::size_t at = 0; at < answering.size(); ++at) {
                ASSERT_EQ(replies[at].status, 200) << replies[at].body.data();
                Seat& seat = seats[std::size_t(answering[at])];
                seat.state = replies[at].json;
                ++seat.given;
            }
        }
    }

    // The live view's row of each candidate, by their name.
    std::map<QString, QStringList> LiveRows() {
        std::map<QString, QStringList> rows;
        for (const QStringList& row :
             ModelRows(*Find<QTableView>(&window.lab(), "candidatesTable")->model())) {
            rows[row.front()] = row;
        }
        return rows;
    }

    // Every candidate's row: question n of N, right so far, the mark once
    // finished, their state.
    void ExpectTheLiveView(const std::function<int(int)>& given) {
        const std::map<QString, QStringList> rows = LiveRows();
        ASSERT_EQ(rows.size(), std::size_t(Candidates));
        for (int k = 0; k < Candidates; ++k) {
            const auto row = rows.find(FullName(k));
            ASSERT_NE(row, rows.end()) << FullName(k).toStdString();
            const QStringList& cells = row->second;
            const bool finished = given(k) == Questions;
            EXPECT_EQ(cells[1], QString::fromUtf8(SchoolClass));
            EXPECT_EQ(cells[2], QStringLiteral("127.0.0.1"));
            EXPECT_EQ(
                cells[3],
                QStringLiteral("%1 из %2").arg(finished ? Questions : given(k) + 1).arg(Questions))
                << FullName(k).toStdString();
            EXPECT_EQ(cells[5], QString::number(RightOfFirst(k, given(k))))
                << FullName(k).toStdString();
            EXPECT_EQ(cells[6], finished ? MarkOf(RightOfAll(k)) : QString())
                << FullName(k).toStdString();
            EXPECT_EQ(cells[7], finished ? QStringLiteral("закончил") : QStringLiteral("отвечает"));
        }
    }

    // "Завершить сессию…", confirmed in its box; what the box asked.
    QString EndTheSession() {
        QString asked;
        WhenShown<QMessageBox>([&asked](QMessageBox* box) {
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(Find<QPushButton>(&window.lab(), "endLab"), Qt::LeftButton);
        return asked;
    }

    QAbstractItemModel* Model(const char* table) {
        return Find<QTableView>(&window, table)->model();
    }

    // The rows of a table of the hall as it shows them.
    std::vector<QStringList> TableRows(const char* table) { return ModelRows(*Model(table)); }

    // kvt results with the arguments; its standard output.
    QString Kvt(const QStringList& arguments) {
        QProcess kvt;
        kvt.start(QStringLiteral(KVT_PROGRAM), QStringList{QStringLiteral("results")} + arguments);
        EXPECT_TRUE(kvt.waitForFinished(60000));
        EXPECT_EQ(kvt.exitCode(), 0) << kvt.readAllStandardError().toStdString();
        return QString::fromUtf8(kvt.readAllStandardOutput());
    }

    QTemporaryDir folder;
    QSettings settings{QDir(folder.path()).filePath(QStringLiteral("hall.ini")),
                       QSettings::IniFormat};
    HallWindow window{settings};
    std::vector<PlainQuestion> questions = PhysicsQuestions();
    QString testPath;
    quint16 port = 0;
    QString code;
    QNetworkAccessManager network;
    std::array<Seat, Candidates> seats;
};

// The rows of a table of kvt's text report, from the line `skip` lines below
// the one that starts with `heading` to the next empty line, each split at
// the runs of two spaces or more that part its columns.
std::vector<QStringList> KvtTable(const QString& report, const QString& heading, int skip = 1) {
    std::vector<QStringList> rows;
    const QStringList lines = report.split(u'\n');
    const auto start = std::find_if(lines.begin(), lines.end(),
                                    [&](const QString& line) { return line.startsWith(heading); });
    if (lines.end() - start <= skip) return rows;
    static const QRegularExpression apart(QStringLiteral(" {2,}"));
    for (auto line = start + skip; line != lines.end() && !line->isEmpty(); ++line) {
        rows.push_back(line->trimmed().split(apart));
    }
    return rows;
}

TEST_F(LabClassTest, ThirtyCandidatesFromTheMenuToTheReport) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    ASSERT_NO_FATAL_FAILURE(JoinTheClass());

    // Mid-session: some ahead of others, every row as the class stands.
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(AnswersMidSession));
    ExpectTheLiveView(AnswersMidSession);
    window.lab().resize(980, 1140);
    Picture(window.lab(), "hall-lab-class-live");

    // The rest, three stopping half-way; each finished attempt's result and
    // mark as the pattern and the thresholds give them.
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(AnswersGiven));
    ExpectTheLiveView(AnswersGiven);
    std::map<QString, int> marks;
    for (int k = 0; k < Candidates; ++k) {
        const QJsonObject& state = seats[std::size_t(k)].state;
        if (AnswersGiven(k) < Questions) {
            EXPECT_EQ(state.value("phase").toString(), QStringLiteral("question"));
            EXPECT_EQ(state.value("number").toInt(), AnswersGiven(k) + 1);
            continue;
        }
        ASSERT_EQ(state.value("phase").toString(), QStringLiteral("finished"));
        const QJsonObject result = state.value("result").toObject();
        const int right = RightOfAll(k);
        EXPECT_EQ(result.value("right").toInt(), right) << FullName(k).toStdString();
        EXPECT_EQ(result.value("wrong").toInt(), Questions - right);
        EXPECT_EQ(result.value("share").toString(), QStringLiteral("%1%").arg(right * 10));
        EXPECT_EQ(result.value("mark").toString(), MarkOf(right)) << FullName(k).toStdString();
        ++marks[result.value("mark").toString()];
    }
    EXPECT_EQ(marks, (std::map<QString, int>{{QStringLiteral("5"), 8},
                                             {QStringLiteral("4"), 7},
                                             {QStringLiteral("3"), 5},
                                             {QStringLiteral("2"), 7}}));

    // Each finished attempt is the hall's as it ends.
    EXPECT_TRUE(ShownWhen(window.session(), [&] {
        return Model("attemptsTable")->rowCount() == 27;
    })) << Model("attemptsTable")->rowCount();

    const QString asked = EndTheSession();
    EXPECT_TRUE(asked.contains(QStringLiteral("Не законченных попыток: 3;")))
        << asked.toStdString();
    EXPECT_TRUE(window.lab().session().session()->ended());
    EXPECT_EQ(Find<QLabel>(&window.lab(), "labState")->text(),
              QStringLiteral("Сессия завершена; попытки записаны."));
    for (int k : {4, 13, 22}) {
        const QStringList row = LiveRows()[FullName(k)];
        ASSERT_EQ(row.size(), 8);
        EXPECT_EQ(row[6], QStringLiteral("—"));  // no mark
        EXPECT_EQ(row[7], QStringLiteral("прервано"));
    }

    // The hall's attempts: thirty, finished and cut short as they were.
    auto* pages = Find<QTabWidget>(&window, "pages");
    pages->setCurrentIndex(1);
    ASSERT_TRUE(ShownWhen(window.session(), [&] {
        return Model("attemptsTable")->rowCount() == 30;
    })) << Model("attemptsTable")->rowCount();
    const std::vector<QStringList> attempts = TableRows("attemptsTable");
    EXPECT_EQ(Model("attemptsTable")->headerData(7, Qt::Horizontal).toString(),
              QStringLiteral("Оценка"));
    std::map<QString, QStringList> byName;
    for (const QStringList& row : attempts) byName[row[0]] = row;
    ASSERT_EQ(byName.size(), std::size_t(Candidates));
    for (int k = 0; k < Candidates; ++k) {
        const QStringList& row = byName[FullName(k)];
        ASSERT_EQ(row.size(), 11) << FullName(k).toStdString();
        const bool finished = AnswersGiven(k) == Questions;
        const int right = RightOfFirst(k, AnswersGiven(k));
        EXPECT_EQ(row[1], QStringLiteral("127.0.0.1"));
        // Cut short, an attempt is over the questions answered, as the
        // runner's: "3 из 10", its wrong answers those given, no share, no mark.
        EXPECT_EQ(row[3], QStringLiteral("%1 из %2").arg(AnswersGiven(k)).arg(Questions))
            << FullName(k).toStdString();
        EXPECT_EQ(row[4], QString::number(right)) << FullName(k).toStdString();
        EXPECT_EQ(row[5], QString::number(AnswersGiven(k) - right)) << FullName(k).toStdString();
        EXPECT_EQ(row[6], finished ? QStringLiteral("%1%").arg(right * 10) : QStringLiteral("—"));
        EXPECT_EQ(row[7], finished ? MarkOf(right) : QStringLiteral("—"))
            << FullName(k).toStdString();
        EXPECT_EQ(row[8], finished ? QStringLiteral("завершена") : QStringLiteral("прервана"));
    }
    // Pictured by name, every row in sight above the folders read.
    auto* table = Find<QTableView>(&window, "attemptsTable");
    table->sortByColumn(0, Qt::AscendingOrder);
    window.resize(1400, 1100);
    QApplication::processEvents();
    auto* splitter = qobject_cast<QSplitter*>(table->parentWidget());
    ASSERT_NE(splitter, nullptr);
    const int rows = table->horizontalHeader()->height() + table->verticalHeader()->length() +
                     2 * table->frameWidth();
    splitter->setSizes({rows, splitter->height() - rows - splitter->handleWidth()});
    Picture(window, "hall-lab-class-attempts");

    // Its figures are kvt results' over the same folder: each attempt, each
    // question's figures and the test's.
    const QString report = Kvt({testPath});
    EXPECT_TRUE(report.contains(QStringLiteral("попыток 30, из них другой версии теста 0")))
        << report.toStdString();
    std::vector<QStringList> kvtAttempts = KvtTable(report, QStringLiteral("Попытки"));
    ASSERT_EQ(kvtAttempts.size(), std::size_t(Candidates + 1)) << report.toStdString();
    EXPECT_EQ(kvtAttempts[0][7], QStringLiteral("Оценка"));
    for (auto row = kvtAttempts.begin() + 1; row != kvtAttempts.end(); ++row) {
        const QStringList& shown = byName[row->front()];
        ASSERT_EQ(row->size(), 9) << row->join(u'|').toStdString();
        // Candidate, computer, start, right, wrong, share, mark, ending.
        EXPECT_EQ((QStringList{shown[0], shown[1], shown[2], shown[4], shown[5], shown[6], shown[7],
                               shown[8]}),
                  (QStringList{(*row)[0], (*row)[1], (*row)[2], (*row)[4], (*row)[5], (*row)[6],
                               (*row)[7], (*row)[8]}));
    }
    pages->setCurrentIndex(2);
    const std::vector<QStringList> analysis = TableRows("analysisTable");
    // Under its heading and the line on the notes.
    const std::vector<QStringList> kvtQuestions = KvtTable(report, QStringLiteral("Вопросы ("), 2);
    const std::vector<QStringList> kvtGroups = KvtTable(report, QStringLiteral("Верхняя и нижняя"));
    ASSERT_EQ(analysis.size(), std::size_t(Questions));
    ASSERT_EQ(kvtQuestions.size(), std::size_t(Questions + 1)) << report.toStdString();
    ASSERT_EQ(kvtGroups.size(), std::size_t(Questions + 1)) << report.toStdString();
    // Reached: by all thirty the first question, by the 27 who finished the last.
    EXPECT_EQ(analysis.front()[2], QStringLiteral("30"));
    EXPECT_EQ(analysis.back()[2], QStringLiteral("27"));
    EXPECT_EQ(kvtQuestions.back()[2], QStringLiteral("27"));
    for (std::size_t q = 0; q < analysis.size(); ++q) {
        const QStringList& shown = analysis[q];
        const QStringList& kvt = kvtQuestions[q + 1];
        ASSERT_GE(kvt.size(), 9) << kvt.join(u'|').toStdString();
        // Reached, facility, discrimination, the index of the groups, KR-20
        // without it, and the four answers' shares.
        EXPECT_EQ((QStringList{shown[0], shown[2], shown[3], shown[4], shown[5], shown[6], shown[7],
                               shown[8], shown[9], shown[10]}),
                  (QStringList{kvt[0], kvt[2], kvt[3], kvt[4], kvtGroups[q + 1][1],
                               kvtGroups[q + 1][2], kvt[5], kvt[6], kvt[7], kvt[8]}));
    }
    Find<QTableView>(&window, "analysisTable")->selectRow(1);
    Picture(window, "hall-lab-class-analysis");
    pages->setCurrentIndex(3);
    std::vector<QStringList> figures = TableRows("figuresTable");
    const std::vector<QStringList> kvtFigures = KvtTable(report, QStringLiteral("Тест в целом"));
    ASSERT_GE(figures.size(), 3u);
    EXPECT_EQ(figures[0],
              (QStringList{QStringLiteral("Завершённых попыток"), QStringLiteral("27")}));
    EXPECT_EQ(figures[1], (QStringList{QStringLiteral("Средняя доля"), QStringLiteral("67,0%")}));
    EXPECT_EQ(figures[2], (QStringList{QStringLiteral("Медиана"), QStringLiteral("70,0%")}));
    for (std::size_t at = 0; at < figures.size(); ++at) {
        ASSERT_LT(at, kvtFigures.size());
        EXPECT_EQ(figures[at], kvtFigures[at].mid(0, 2));
    }
    Picture(window, "hall-lab-class-test");

    // The report saved by the hall is kvt's page.
    qtcommon::testing::ChooseInFileDialog(PathOf("Отчёт.html"));
    ClickMenuItem(0, "saveReport");
    QFile saved(PathOf("Отчёт.html"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    Kvt({testPath, QStringLiteral("-o"), PathOf("kvt.html")});
    QFile written(PathOf("kvt.html"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), written.readAll());
}

}  // namespace
}  // namespace hall::testing
