// The hall's documents through a fake view: what each operation writes, and
// that a cancel, a refusal or a failure writes nothing and says why.
#include "hall/hall_documents.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "hall/test_support/fake_documents_view.h"
#include "report/csv_report.h"
#include "report/html_report.h"

namespace hall {
namespace {

using testing::FakeDocumentsView;

// Two Aiken questions around one that a test cannot hold (a "*" at line 8).
const QByteArray MixedAiken = QByteArrayLiteral(
    "First?\nA. a\nB. b\nC. c\nD. d\nANSWER: A\n\n"
    "Star * here?\nA. a\nB. b\nC. c\nD. d\nANSWER: B\n\n"
    "Third?\nA. a\nB. b\nC. c\nD. d\nANSWER: C\n");

// The second value of a ChosenFile is the index of the filter picked in the dialog; among the
// banks 0 is GIFT.
constexpr int Aiken = 1;  // its filter among the banks imported

// The tests fill view after documents has been built on it, and replace it by assignment between
// steps. That clears the recorded calls and the answers while documents goes on with the same
// object and keeps its own state.
class HallDocumentsTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // An existing file of that name is overwritten. The file is closed on return, so the bytes are
    // on disk before the caller uses the path.
    QString put(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    // A file that cannot be opened reads as empty, so a count of its lines gives 0 and the
    // comparison fails in the ordinary way.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }
    // A test made by importing `bank`.
    QString importedTest(const QByteArray& bank) {
        // The answers are used up in the order of the questions: first the bank to read, then the
        // test to write. The bank must have no problems, since no answer to a review is set here.
        view.fileAnswers = {ChosenFile{put(QStringLiteral("made.txt"), bank), Aiken},
                            ChosenFile{path(QStringLiteral("made.kvt")), 0}};
        documents.ImportQuestions({});
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("made.kvt"))));
        // Starts the caller with a clean view, so that the questions of this import are not
        // counted among its own.
        view = FakeDocumentsView();
        return path(QStringLiteral("made.kvt"));
    }

    QTemporaryDir folder;
    FakeDocumentsView view;
    HallDocuments documents{view};
};

TEST_F(HallDocumentsTest, ImportWithProblemsListsThemAndWritesOnlyWhenSkipping) {
    const QString bank = put(QStringLiteral("bank.txt"), MixedAiken);
    const QString test = path(QStringLiteral("bank.kvt"));
    struct Case {
        std::optional<bool> review;  // the tick on "Сохранить…", nothing on "Отмена"
        bool written;
    };
    // The case that writes has to come last: all three share one target path, and a file left by
    // an earlier round would break the check that nothing was written.
    for (const Case& c : {Case{std::nullopt, false}, Case{false, false}, Case{true, true}}) {
        view = FakeDocumentsView();
        view.reviewAnswer = c.review;
        view.fileAnswers = {ChosenFile{bank, Aiken}, ChosenFile{test, 0}};
        documents.ImportQuestions({});
        ASSERT_EQ(view.reviews.size(), 1u);
        EXPECT_EQ(view.reviews[0].problems,
                  QStringList{QStringLiteral(
                      "строка 8: в тексте вопроса знак «*»: тестовый файл делит им поля")});
        EXPECT_TRUE(view.reviews[0].writableSkipping);
        // The test is asked for only once the problems are read and skipped.
        EXPECT_EQ(view.fileQuestions.size(), c.written ? 2u : 1u);
        EXPECT_EQ(QFile::exists(test), c.written);
    }
    // Each question is stored as one line ending in CRLF: three in the bank less the one skipped
    // leaves 2.
    EXPECT_EQ(read(test).count("\r\n"), 2);
    EXPECT_EQ(view.informations,
              std::vector{QStringLiteral("Вопросов записано: 2, пропущено: 1.")});
    // The tick stays as the teacher left it.
    view = FakeDocumentsView();
    view.fileAnswers = {ChosenFile{bank, Aiken}};
    documents.ImportQuestions({});
    ASSERT_EQ(view.reviews.size(), 1u);
    // The view is new and was told nothing of the tick, so it can only have been kept by documents
    // from the last round.
    EXPECT_TRUE(view.reviews[0].skipUnsupported);
}

TEST_F(HallDocumentsTest, CleanBankOfAnyEncodingIsSavedBesideItWithoutReview) {
    QByteArray bank = MixedAiken;
    // These bytes are not valid UTF-8, as 0xC2 must be followed by a continuation byte and 0xEE is
    // none, so the reader has to settle on another encoding.
    bank.replace("Star * here?", "\xc2\xee\xef\xf0\xee\xf1?");  // "Вопрос?" in Windows-1251
    const QString bankPath = put(QStringLiteral("cyrillic.txt"), bank);
    view.fileAnswers = {ChosenFile{bankPath, Aiken},
                        ChosenFile{path(QStringLiteral("cyrillic.kvt")), 0}};
    // The open test's path is only a hint for the first dialog; no such file exists here.
    documents.ImportQuestions(path(QStringLiteral("open.kvt")));
    EXPECT_TRUE(view.reviews.empty());
    EXPECT_TRUE(view.errors.empty());
    ASSERT_EQ(view.fileQuestions.size(), 2u);
    EXPECT_EQ(view.fileQuestions[0].offered, QDir::cleanPath(path(QStringLiteral("open.kvt"))));
    // The target offered takes the bank's name and folder, not those of the open test.
    EXPECT_EQ(view.fileQuestions[1].offered, QDir::cleanPath(path(QStringLiteral("cyrillic.kvt"))));
    EXPECT_EQ(read(path(QStringLiteral("cyrillic.kvt"))).count("\r\n"), 3);
}

TEST_F(HallDocumentsTest, BankWithNothingToWriteCanOnlyBeCancelled) {
    struct Case {
        QByteArray bank;
        QString problem;
    };
    // The second bank needs QByteArrayLiteral, which keeps the zero bytes inside; built from a
    // plain char pointer, it would end at the first of them. After the byte order mark, its first
    // line is "Q?" and its second holds only the lone 0xD800.
    const Case cases[] = {
        {"Star * here?\nA. a\nB. b\nC. c\nD. d\nANSWER: B\n",
         QStringLiteral("строка 1: в тексте вопроса знак «*»: тестовый файл делит им поля")},
        // UTF-16 without an end: its lone half of a pair is no text.
        {QByteArrayLiteral("\xff\xfeQ\0?\0\n\0\x00\xd8\n\0"),
         QStringLiteral("строка 2: текст не в кодировке UTF-16LE")},
    };
    for (const Case& c : cases) {
        view = FakeDocumentsView();
        // Even a review answered with the tick set must write nothing, because no question is left
        // once the bad one is skipped.
        view.reviewAnswer = true;
        view.fileAnswers = {ChosenFile{put(QStringLiteral("bad.txt"), c.bank), Aiken},
                            ChosenFile{path(QStringLiteral("bad.kvt")), 0}};
        documents.ImportQuestions({});
        ASSERT_EQ(view.reviews.size(), 1u);
        EXPECT_EQ(view.reviews[0].problems.value(0), c.problem);
        EXPECT_FALSE(view.reviews[0].writableSkipping);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("bad.kvt"))));
    }
}

TEST_F(HallDocumentsTest, FailuresAreSaidInRussianAndWriteNothing) {
    // The bank does not exist, so the import ends at reading it and needs no second answer.
    view.fileAnswers = {ChosenFile{path(QStringLiteral("missing.txt")), Aiken}};
    documents.ImportQuestions({});
    view.reviewAnswer = true;
    // This bank reads well and its problem is skipped, so the failure comes only at the writing,
    // into a folder that does not exist. The view is not reset in between, so both errors add up.
    view.fileAnswers = {ChosenFile{put(QStringLiteral("bank.txt"), MixedAiken), Aiken},
                        ChosenFile{path(QStringLiteral("no-folder/bank.kvt")), 0}};
    documents.ImportQuestions({});
    ASSERT_EQ(view.errors.size(), 2u);
    EXPECT_TRUE(view.errors[0].startsWith(QStringLiteral("Не удалось открыть файл ")))
        << view.errors[0].toStdString();
    EXPECT_EQ(view.errors[1],
              QStringLiteral("Не удалось записать файл %1.")
                  .arg(QDir::toNativeSeparators(path(QStringLiteral("no-folder/bank.kvt")))));
    // The one file left is the bank that put wrote itself, so no partial test remains.
    EXPECT_EQ(files(), QStringList{QStringLiteral("bank.txt")});
}

TEST_F(HallDocumentsTest, ExportReviewsWhatTheFormatCannotSay) {
    // GIFT says every question; Aiken has no multiple-answer ones.
    QByteArray gift =
        "::a:: Which? {~%50%a ~%50%b ~%-100%c ~%-100%d}\n\n"
        "::b:: One? {=a ~b ~c ~d}\n";
    // Question a has two right answers at 50% each, which makes it a multiple one; b has a single
    // right answer. Both get into the test, since GIFT can state either.
    view.fileAnswers = {ChosenFile{put(QStringLiteral("two.gift"), gift), 0},
                        ChosenFile{path(QStringLiteral("two.kvt"))}};
    documents.ImportQuestions({});
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("two.kvt"))));
    const QString test = path(QStringLiteral("two.kvt"));

    view = FakeDocumentsView();
    view.fileAnswers = {
        ChosenFile{path(QStringLiteral("out")), 0}};  // no extension: GIFT, the filter's
    documents.ExportTest(test);
    EXPECT_TRUE(view.reviews.empty());
    EXPECT_EQ(view.fileQuestions.at(0).offered, QDir::cleanPath(path(QStringLiteral("two.gift"))));
    EXPECT_TRUE(read(path(QStringLiteral("out.gift"))).contains("One?"));

    view = FakeDocumentsView();
    // The filter is still 0, yet the name decides. An import goes the other way: there a ".txt"
    // under the GIFT filter is read as GIFT.
    view.fileAnswers = {ChosenFile{path(QStringLiteral("out.txt")), 0}};  // its extension: Aiken
    documents.ExportTest(test);
    ASSERT_EQ(view.reviews.size(), 1u);
    EXPECT_TRUE(view.reviews[0].problems.value(0).startsWith(QStringLiteral("строка 1: ")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.txt"))));
}

// The filter chosen says the format when the name is of it (GIFT in a
// ".txt"); else the name does (".gift" under Aiken's filter).
TEST_F(HallDocumentsTest, TheFormatIsTheFiltersUnlessTheNameSaysAnother) {
    const QByteArray gift = "::a:: Which? {=a ~b ~c ~d}\n\n::b:: One? {=a ~b ~c ~d}\n";
    for (const auto& [name, filter] : {std::pair{"gift.txt", 0}, std::pair{"named.gift", Aiken}}) {
        view = FakeDocumentsView();
        // The suffix is added to the whole name, giving "gift.txt.kvt" and "named.gift.kvt", so
        // the rounds do not share a target.
        const QString test = path(QString::fromLatin1(name) + QStringLiteral(".kvt"));
        view.fileAnswers = {ChosenFile{put(QString::fromLatin1(name), gift), filter},
                            ChosenFile{test, 0}};
        documents.ImportQuestions({});
        EXPECT_TRUE(view.reviews.empty()) << name;
        EXPECT_EQ(read(test).count("\r\n"), 2) << name;
    }
}

TEST_F(HallDocumentsTest, ReportIsTheSamePageAndSpreadsheetAsKvtWrites) {
    // Replacing the star leaves three questions that can all be stored, so the import meets no
    // review.
    const QString test = importedTest(QByteArray(MixedAiken).replace("Star * here?", "Second?"));
    const report::ItemAnalysis analysis({}, true);
    // The expected bytes come straight from the report writers, so the test follows any change in
    // them and checks only that the documents pass on the same output.
    QByteArray html, csv;
    {
        QBuffer out(&html);
        out.open(QIODevice::WriteOnly);
        report::WriteHtmlReport(QStringLiteral("made.kvt"), analysis, out);
        QBuffer sheet(&csv);
        sheet.open(QIODevice::WriteOnly);
        report::WriteAttemptsCsv(analysis, u';', sheet);
    }
    // One answer for each of the four calls: a cancel, a page, a name without extension that gets
    // ".csv" from filter 1, and a PDF.
    view.fileAnswers = {std::nullopt, ChosenFile{path(QStringLiteral("r.html")), 2},
                        ChosenFile{path(QStringLiteral("r")), 1},
                        ChosenFile{path(QStringLiteral("r.pdf")), 0}};
    for (int n = 0; n < 4; ++n) documents.SaveReport(test, analysis);
    EXPECT_EQ(view.fileQuestions.at(0).offered, QDir::cleanPath(path(QStringLiteral("made.html"))));
    EXPECT_EQ(read(path(QStringLiteral("r.html"))), html);
    EXPECT_EQ(read(path(QStringLiteral("r.csv"))), csv);
    // Only the PDF goes through the view's printing; the page and the spreadsheet are written as
    // files.
    ASSERT_EQ(view.printed.size(), 1u);
    EXPECT_EQ(view.printed[0].path, path(QStringLiteral("r.pdf")));
    EXPECT_EQ(view.printed[0].html.toUtf8(), html);
    EXPECT_TRUE(view.errors.empty());

    view.pdfFailure = QStringLiteral("нет места на диске");
    // Filter 2 went with "r.html" above, but here the ".pdf" in the name wins and the report goes
    // to the printing that fails.
    view.fileAnswers = {ChosenFile{path(QStringLiteral("full.pdf")), 2}};
    documents.SaveReport(test, analysis);
    EXPECT_EQ(view.errors,
              std::vector{QStringLiteral("Не удалось записать файл %1: нет места на диске")
                              .arg(QDir::toNativeSeparators(path(QStringLiteral("full.pdf"))))});
}

TEST_F(HallDocumentsTest, SheetIsPrintedAndSavedWithEveryQuestion) {
    const QString test = importedTest(QByteArray(MixedAiken).replace("Star * here?", "Second?"));
    documents.PrintSheet(test);
    ASSERT_EQ(view.printed.size(), 1u);
    // An empty path marks a job for the printer; a sheet saved as PDF carries its file's path
    // instead.
    EXPECT_TRUE(view.printed[0].path.isEmpty());
    EXPECT_EQ(view.printed[0].title, QStringLiteral("made"));
    for (const char* question : {"First?", "Second?", "Third?"}) {
        EXPECT_TRUE(view.printed[0].html.contains(QLatin1String(question))) << question;
    }
    // No file answer is queued, so nothing is printed and the count below goes from 1 to 2 by the
    // next call alone.
    documents.SaveSheetAsPdf(test);  // cancelled
    view.fileAnswers = {ChosenFile{path(QStringLiteral("sheet")), 0}};
    documents.SaveSheetAsPdf(test);
    ASSERT_EQ(view.printed.size(), 2u);
    EXPECT_EQ(view.printed[1].path, path(QStringLiteral("sheet.pdf")));
    // Paper and PDF must come from the same page, so the questions checked above hold for both.
    EXPECT_EQ(view.printed[1].html, view.printed[0].html);
}

}  // namespace
}  // namespace hall
