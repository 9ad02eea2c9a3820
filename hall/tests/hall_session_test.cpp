// The hall's session through the fake view, over tests and attempts written
// as the editor and the runner's journal write them.
//
// The three attempts of the fixture, at ThreeQuestions():
//   candidate  Q1 Q2 Q3  share
//   Первый      1  1  1  100%
//   Второй      1  0  1   66.67%
//   Третий      0  0  0    0%
// Facility 0.67, 0.33, 0.67; discrimination 0.87, 0.50, 0.87; KR-20 0.86;
// mean 55.6%, median 66.7% (worked out in tests/results_end_to_end_test.cpp).
#include "hall/hall_session.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "hall/test_support/fake_hall_view.h"
#include "hall/test_support/hall_test_files.h"
#include "hall/test_support/readings.h"
#include "journal/attempt_lines.h"
#include "journal/attempt_reader.h"
#include "report/csv_report.h"
#include "report/report_texts.h"
#include "report/results_sources.h"
#include "report/test_questions.h"
#include "testfile/line_io.h"

namespace hall::testing {
namespace {

// Columns of the attempts' table.
constexpr std::size_t Candidate = 0, Progress = 3, Share = 6, State = 7, Owner = 8;
// Columns of the analysis.
constexpr std::size_t GroupIndex = 5, Kr20WithoutIt = 6, FirstAnswer = 7;

class HallSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        testPath = PathOf("Физика.kvt");
        lines = WriteTest(testPath, questions);
    }

    QString PathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

    void Open(const QString& path) {
        view.fileAnswers.push_back(path);
        session.OpenTest();
    }

    void Take(const QString& name, const std::vector<QString>& marks) {
        TakeTest(testPath, lines, questions, OwnCandidate(testPath, name), marks);
    }

    void TakeThree() {
        Take(QStringLiteral("Первый"),
             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("13")});
        Take(QStringLiteral("Второй"),
             {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("13")});
        Take(QStringLiteral("Третий"),
             {QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("2")});
    }

    bool ShownWhen(const std::function<bool()>& shown) {
        return testing::ShownWhen(session, shown);
    }

    std::size_t Rows() const { return view.table(TableName::Attempts).rows.size(); }

    // The row of the candidate in the attempts' table.
    const std::vector<Cell>* RowOf(const QString& candidate) const {
        for (const auto& row : view.table(TableName::Attempts).rows) {
            if (row[Candidate].text == candidate) return &row;
        }
        return nullptr;
    }

    QTemporaryDir folder;
    QSettings settings{QDir(folder.path()).filePath(QStringLiteral("hall.ini")),
                       QSettings::IniFormat};
    FakeHallView view;
    HallSession session{view, settings};
    std::vector<Question> questions = ThreeQuestions();
    std::vector<std::string> lines;
    QString testPath;
};

TEST_F(HallSessionTest, OpensATestAndListsItsQuestions) {
    session.InitHall();
    EXPECT_TRUE(view.sources.startsWith(QStringLiteral("Откройте тест")));
    EXPECT_EQ(view.fileFilter, QString::fromUtf8(testfile::TestFileFilter.data(),
                                                 qsizetype(testfile::TestFileFilter.size())));
    Open(testPath);
    ASSERT_TRUE(session.testOpen());
    ASSERT_EQ(session.testQuestions().size(), 3u);
    EXPECT_EQ(session.testQuestions()[2].answers[2], QStringLiteral("сила"));
    EXPECT_EQ(view.title, QStringLiteral("Физика.kvt — Результаты тестирования"));
    const Table& shown = view.table(TableName::Questions);
    EXPECT_EQ(shown.headers, (QStringList{QStringLiteral("№"), QStringLiteral("Вопрос"),
                                          QStringLiteral("Ответов"), QStringLiteral("Ключ")}));
    ASSERT_EQ(shown.rows.size(), 3u);
    const std::vector<std::array<QString, 4>> expected{
        {QStringLiteral("1"), QStringLiteral("Столица России?"), QStringLiteral("один"),
         QStringLiteral("1")},
        {QStringLiteral("2"), QStringLiteral("Единица силы?"), QStringLiteral("один"),
         QStringLiteral("2")},
        {QStringLiteral("3"), QStringLiteral("Какие величины векторные?"),
         QStringLiteral("несколько"), QStringLiteral("1, 3")},
    };
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            EXPECT_EQ(view.text(TableName::Questions, row, column), expected[row][column]);
        }
    }
    EXPECT_TRUE(ShownWhen([&] { return session.analysis() != nullptr; }));
    EXPECT_EQ(Rows(), 0u);
    EXPECT_TRUE(view.sources.contains(QDir::toNativeSeparators(PathOf("Физика.results"))));
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(HallSessionTest, ATestThatCannotBeReadIsRefusedAndTheOpenOneStays) {
    Open(testPath);
    ASSERT_TRUE(session.testOpen());
    QFile(PathOf("пустой.kvt")).open(QIODevice::WriteOnly);
    // One line past the longest a test may hold, its bytes not on the disk.
    QFile longLine(PathOf("длинный.kvt"));
    ASSERT_TRUE(longLine.open(QIODevice::WriteOnly));
    ASSERT_TRUE(longLine.resize(qint64(testfile::LongestLine) + 1));
    longLine.close();
    QDir(folder.path()).mkdir(QStringLiteral("папка.kvt"));
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"нет.kvt", "Не удалось открыть файл «нет.kvt»: "},
        {"папка.kvt", "Не удалось открыть файл «папка.kvt»: "},
        {"пустой.kvt", "В файле «пустой.kvt» нет ни одного вопроса."},
        {"длинный.kvt", "Файл «длинный.kvt» повреждён в строке 1: строка длиннее"},
    };
    for (const auto& refused : cases) {
        view.errors.clear();
        Open(PathOf(QString::fromUtf8(refused.name)));
        ASSERT_EQ(view.errors.size(), 1u) << refused.name;
        EXPECT_TRUE(view.errors.front().startsWith(QString::fromUtf8(refused.message)))
            << view.errors.front().toStdString();
        EXPECT_EQ(session.testPath(), testPath);
        EXPECT_EQ(view.table(TableName::Questions).rows.size(), 3u);
    }
}

TEST_F(HallSessionTest, AttemptsAppearWithTheFiguresOfTheResultsReport) {
    TakeThree();
    Open(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 3; }));

    // The figures of kvt results' own gathering.
    report::ItemAnalysis expected(report::ReadTestQuestions(testPath).questions, false);
    report::GatherAttempts(report::SourcesOf(testPath), expected);
    EXPECT_EQ(view.figures, report::SummaryLines(expected.test()));
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(view.text(TableName::Analysis, k, 3),
                  report::Decimal(expected.question(k).facility, 2));
        EXPECT_EQ(view.text(TableName::Analysis, k, 4),
                  report::Decimal(expected.question(k).discrimination, 2));
        EXPECT_EQ(view.text(TableName::Analysis, k, GroupIndex),
                  report::Decimal(expected.question(k).groupIndex, 2));
        EXPECT_EQ(view.text(TableName::Analysis, k, Kr20WithoutIt),
                  report::Decimal(expected.question(k).kr20WithoutIt, 3));
    }
    // Three attempts make groups of none: the index has no meaning. Without
    // question 2, questions 1 and 3 agree wholly.
    EXPECT_EQ(view.text(TableName::Analysis, 0, GroupIndex), QStringLiteral("—"));
    EXPECT_FALSE(view.table(TableName::Analysis).rows[0][GroupIndex].bar.has_value());
    EXPECT_EQ(view.text(TableName::Analysis, 1, Kr20WithoutIt), QStringLiteral("1,000"));
    // And as worked out by hand.
    const auto figure = [&](const char* name) {
        for (const auto& [shown, value] : view.figures) {
            if (shown == QString::fromUtf8(name)) return value;
        }
        return QString();
    };
    EXPECT_EQ(figure("Средняя доля"), QStringLiteral("55,6%"));
    EXPECT_EQ(figure("Медиана"), QStringLiteral("66,7%"));
    EXPECT_EQ(figure("Согласованность (KR-20)"), QStringLiteral("0,86"));
    const QStringList facility{QStringLiteral("0,67"), QStringLiteral("0,33"),
                               QStringLiteral("0,67")};
    const QStringList discrimination{QStringLiteral("0,87"), QStringLiteral("0,50"),
                                     QStringLiteral("0,87")};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(view.text(TableName::Analysis, k, 3), facility[qsizetype(k)]);
        EXPECT_EQ(view.text(TableName::Analysis, k, 4), discrimination[qsizetype(k)]);
        EXPECT_TRUE(view.table(TableName::Analysis).rows[k][3].bar.has_value());
    }
    EXPECT_EQ(view.text(TableName::Analysis, 2, FirstAnswer), QStringLiteral("+67%"));
    EXPECT_EQ(view.text(TableName::Analysis, 2, FirstAnswer + 1), QStringLiteral("33%"));
    std::vector<int> counts;
    for (const HistogramBar& bar : view.histogram) counts.push_back(bar.count);
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 0, 0, 1}));

    const std::vector<Cell>* first = RowOf(QStringLiteral("Первый"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)[Progress].text, QStringLiteral("3 из 3"));
    EXPECT_EQ((*first)[Share].text, QStringLiteral("100,0000%"));
    EXPECT_EQ((*first)[State].text, QStringLiteral("завершена"));
    EXPECT_EQ((*first)[Owner].text, QStringLiteral("совпадает"));

    // Sorting compares the shares as numbers, which their texts are not.
    std::vector<double> shares;
    for (const auto& row : view.table(TableName::Attempts).rows) {
        ASSERT_TRUE(row[Share].order.canConvert<double>());
        shares.push_back(row[Share].order.toDouble());
    }
    std::sort(shares.begin(), shares.end());
    EXPECT_NEAR(shares[1], 66.67, 0.01);
    EXPECT_EQ(shares[2], 100.0);

    // The chosen question, whole.
    session.ChooseQuestion(2);
    EXPECT_TRUE(view.question.contains(QStringLiteral("Какие величины векторные?")));
    EXPECT_TRUE(view.question.contains(QStringLiteral("+ 1. скорость — выбрали 67%")));
    EXPECT_TRUE(view.question.contains(QStringLiteral("  2. масса — выбрали 33%")));

    // An attempt begun while the hall is open, then one more question of it.
    Take(QStringLiteral("Четвёртый"), {QStringLiteral("1")});
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 4; }));
    const std::vector<Cell>* running = RowOf(QStringLiteral("Четвёртый"));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ((*running)[Progress].text, QStringLiteral("1 из 3"));
    EXPECT_EQ((*running)[State].text, QStringLiteral("идёт"));
    EXPECT_EQ((*running)[Share].text, QStringLiteral("—"));
    // The figures stay those of the finished attempts; the chosen question stays.
    EXPECT_EQ(figure("Завершённых попыток"), QStringLiteral("3"));
    EXPECT_TRUE(view.question.contains(QStringLiteral("Какие величины векторные?")));

    // Another test shows none of these, before its first reading comes.
    WriteTest(PathOf("Химия.kvt"), questions);
    Open(PathOf("Химия.kvt"));
    EXPECT_EQ(Rows(), 0u);
    EXPECT_EQ(view.text(TableName::Analysis, 0, 2), QStringLiteral("0"));
    EXPECT_EQ(figure("Завершённых попыток"), QStringLiteral("0"));
    EXPECT_TRUE(view.question.isEmpty());
}

// The mark the lab's server wrote into an attempt gets a column after the
// share, there only when some attempt has a mark, sorted by its digit.
TEST_F(HallSessionTest, TheMarksOfTheLabsAttemptsHaveAColumnOnlyWhenThereAreAny) {
    TakeThree();
    Open(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 3; }));
    const QStringList plain = view.table(TableName::Attempts).headers;
    ASSERT_EQ(plain.size(), 10);
    EXPECT_FALSE(plain.contains(QStringLiteral("Оценка")));

    // As the server writes one: two of three right, the mark "4".
    journal::AttemptHeader header;
    header.id = QStringLiteral("0123456789abcdef");
    header.testName = QFileInfo(testPath).fileName();
    header.candidate = OwnCandidate(testPath, QStringLiteral("Сервера"));
    header.start = QDateTime::currentDateTime();
    header.gradedBy = QStringLiteral("examhall");
    header.mark = QStringLiteral("4");
    QByteArray lines = journal::HeaderLine(header);
    const QString marks[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2")};
    for (std::size_t k = 0; k < 3; ++k) {
        const QString key = QString::fromStdU32String(questions[k].key);
        lines += journal::QuestionLine({std::int64_t(k + 1), journal::LineDigest(this->lines[k]),
                                        key, marks[k], marks[k] == key});
    }
    lines += journal::FinishedLine(2, 1, QStringLiteral("66,66%"), header.start.addSecs(60));
    QFile file(QDir(PathOf("Физика.results")).filePath(QStringLiteral("lab.jsonl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size());
    file.close();
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 4; }));

    const Table& shown = view.table(TableName::Attempts);
    QStringList expected = plain;
    expected.insert(Share + 1, QStringLiteral("Оценка"));
    EXPECT_EQ(shown.headers, expected);
    const std::vector<Cell>* marked = RowOf(QStringLiteral("Сервера"));
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ((*marked)[Share].text, QStringLiteral("66,66%"));
    EXPECT_EQ((*marked)[Share + 1].text, QStringLiteral("4"));
    EXPECT_EQ((*marked)[Share + 2].text, QStringLiteral("завершена"));
    const std::vector<Cell>* first = RowOf(QStringLiteral("Первый"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)[Share + 1].text, QStringLiteral("—"));
    EXPECT_EQ((*first)[Share + 2].text, QStringLiteral("завершена"));
    // The mark sorts as a number, an attempt without one below every mark.
    EXPECT_EQ((*marked)[Share + 1].order.toInt(), 4);
    EXPECT_LT((*first)[Share + 1].order.toInt(), 2);
}

// Question 2 keyed "Джоуль" where "Ньютон" is right: the four who know the
// rest (questions 1 and 3 right) mark "Ньютон", the four who know nothing
// "Джоуль". Groups of ⌊0.27·8⌋ = 2: the upper all chose answer 2, the lower
// answer 1; marking 2 goes with the rest score wholly, marking 1 against it,
// and answers 3 and 4, never marked, correlate with nothing.
TEST_F(HallSessionTest, AWronglyKeyedQuestionShowsWhatTheStrongChose) {
    questions[1].key[0] = U'1';  // "2" in ThreeQuestions
    lines = WriteTest(testPath, questions);
    for (int k = 0; k < 4; ++k) {
        Take(QStringLiteral("Сильный %1").arg(k),
             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("13")});
        Take(QStringLiteral("Слабый %1").arg(k),
             {QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("2")});
    }
    Open(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 8; }));
    report::ItemAnalysis expected(report::ReadTestQuestions(testPath).questions, false);
    report::GatherAttempts(report::SourcesOf(testPath), expected);
    EXPECT_EQ(view.text(TableName::Analysis, 1, GroupIndex),
              report::Decimal(expected.question(1).groupIndex, 2));
    EXPECT_EQ(view.text(TableName::Analysis, 1, GroupIndex), QStringLiteral("-1,00"));
    EXPECT_EQ(view.table(TableName::Analysis).rows[1][GroupIndex].bar, -1.0);
    EXPECT_EQ(view.text(TableName::Analysis, 1, Kr20WithoutIt), QStringLiteral("1,000"));

    session.ChooseQuestion(1);
    for (const char* line : {
             "+ 1. Джоуль — выбрали 50%; в верхней группе 0%, в нижней 100%; корреляция -1,00",
             "  2. Ньютон — выбрали 50%; в верхней группе 100%, в нижней 0%; корреляция 1,00",
             "  3. Ватт — выбрали 0%; в верхней группе 0%, в нижней 0%; корреляция —",
             "Индекс 27%: -1,00. KR-20 без вопроса: 1,000",
             "по 2 завершённых попыток",
         }) {
        EXPECT_TRUE(view.question.contains(QString::fromUtf8(line))) << line << "\n"
                                                                     << view.question.toStdString();
    }
}

// Each reading parses only the files new or changed since the one before,
// while the test, its folders and days stay; other days read them all again.
TEST_F(HallSessionTest, AReadingParsesOnlyTheFilesThatChanged) {
    TakeThree();
    Open(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 3; }));
    EXPECT_EQ(session.filesParsed(), 3);
    Take(QStringLiteral("Четвёртый"), {QStringLiteral("1")});
    // The reading that first shows it parsed its file alone.
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 4; }));
    EXPECT_EQ(session.filesParsed(), 1);
    session.RefreshAttempts();
    EXPECT_TRUE(ShownWhen([&] { return session.filesParsed() == 0; }));
    EXPECT_EQ(Rows(), 4u);
    view.to = QDate::currentDate().addDays(1);
    session.DatesChanged();
    EXPECT_TRUE(ShownWhen([&] { return session.filesParsed() == 4; }));
    EXPECT_EQ(Rows(), 4u);
}

TEST_F(HallSessionTest, TheDaysLeaveOutTheAttemptsOutsideThem) {
    TakeThree();
    Open(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 3; }));
    const QDate today = QDate::currentDate();
    view.from = today.addDays(1);
    session.DatesChanged();
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 0; }));
    EXPECT_TRUE(view.sources.contains(QStringLiteral("Попыток вне выбранных дней: 3.")));
    EXPECT_EQ(view.figures, report::SummaryLines({}));
    view.from = today.addDays(-1);
    view.to = today.addDays(1);
    session.DatesChanged();
    EXPECT_TRUE(ShownWhen([&] { return Rows() == 3; }));
}

TEST_F(HallSessionTest, AFolderAddedToATestIsReadAndRemembered) {
    TakeThree();
    // One attempt carried off to another folder, as a teacher gathers them.
    const QString results = PathOf("Физика.results");
    const QString carried = PathOf("собранные");
    ASSERT_TRUE(QDir().mkdir(carried));
    const QString file = QDir(results).entryList(QDir::Files).front();
    ASSERT_TRUE(QFile::rename(QDir(results).filePath(file), QDir(carried).filePath(file)));

    Open(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 2; }));
    view.folderAnswers.push_back(carried);
    session.AddFolder();
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 3; }));
    EXPECT_EQ(session.folders().back(), carried);
    const auto copies = std::count_if(
        view.table(TableName::Attempts).rows.begin(), view.table(TableName::Attempts).rows.end(),
        [](const auto& row) { return row[Owner].text == QStringLiteral("не проверен (копия)"); });
    EXPECT_EQ(copies, 1);

    // Another window over the same settings reads it for this test alone.
    FakeHallView other;
    HallSession again(other, settings);
    other.fileAnswers.push_back(testPath);
    again.OpenTest();
    EXPECT_EQ(again.folders(), session.folders());
    WriteTest(PathOf("Химия.kvt"), questions);
    other.fileAnswers.push_back(PathOf("Химия.kvt"));
    again.OpenTest();
    EXPECT_EQ(again.folders().size(), 2);

    session.ForgetFolders();
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 2; }));
    other.fileAnswers.push_back(testPath);
    again.OpenTest();
    EXPECT_EQ(again.folders().size(), 2);
}

// A folder whose changes no watcher reports (here, one that did not exist
// when added, away from the test) is read again every RescanInterval.
TEST_F(HallSessionTest, TheRescanFindsAttemptsThatNoWatcherSaw) {
    TakeThree();
    // One attempt kept aside, away from every folder the hall reads.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString results = PathOf("Физика.results");
    const QString file = QDir(results).entryList(QDir::Files).front();
    const QString aside = QDir(elsewhere.path()).filePath(file);
    ASSERT_TRUE(QFile::rename(QDir(results).filePath(file), aside));

    const QString share = QDir(elsewhere.path()).filePath(QStringLiteral("сетевая папка"));
    Open(testPath);
    view.folderAnswers.push_back(share);
    session.AddFolder();
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 2 && view.sources.contains(u"(её нет)"); }))
        << Rows() << " " << view.sources.toStdString();

    ASSERT_TRUE(QDir().mkdir(share));
    ASSERT_TRUE(QFile::rename(aside, QDir(share).filePath(file)));
    EXPECT_TRUE(ShownWhen([&] { return Rows() == 3; }));
}

TEST_F(HallSessionTest, ExitClosesTheWindow) {
    session.ExitHall();
    EXPECT_TRUE(view.closed);
}

// The documents of the open test; without one, only the import, which
// needs none, asks for a file.
TEST_F(HallSessionTest, TheDocumentsAreOfTheOpenTest) {
    using Operation = void (HallSession::*)();
    for (const Operation operation :
         {&HallSession::SaveReport, &HallSession::PrintReport, &HallSession::ExportTest,
          &HallSession::PrintSheet, &HallSession::SaveSheetAsPdf}) {
        (session.*operation)();
    }
    EXPECT_EQ(view.errors.size(), 5u);
    EXPECT_TRUE(view.documentsView.fileQuestions.empty());
    session.ImportQuestions();
    EXPECT_EQ(view.documentsView.fileQuestions.size(), 1u);

    // The spreadsheet of attempts is the one kvt results writes.
    TakeThree();
    Open(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows() == 3; }));
    view.documentsView.fileAnswers = {ChosenFile{PathOf("Физика.csv"), 0}};
    session.SaveReport();
    report::ItemAnalysis expected(report::ReadTestQuestions(testPath).questions, true);
    report::GatherAttempts(report::SourcesOf(testPath), expected);
    QByteArray csv;
    QBuffer output(&csv);
    output.open(QIODevice::WriteOnly);
    ASSERT_TRUE(report::WriteAttemptsCsv(expected, u';', output));
    QFile saved(PathOf("Физика.csv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), csv);
    EXPECT_EQ(view.documentsView.fileQuestions.back().offered,
              QDir::cleanPath(PathOf("Физика.html")));
}

}  // namespace
}  // namespace hall::testing
