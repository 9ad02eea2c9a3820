// The printed report and sheet: on A4, no row and no question crossing the
// end of a page, by the layout's own places; and the print preview.
#include "hall/printed_document.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <cmath>

#include "banks/bank_conversion.h"
#include "banks/stored_test_file.h"
#include "hall/documents_window.h"
#include "qtcommon/test_support/modal_answer.h"
#include "report/html_report.h"

namespace hall {
namespace {

// A question text of some hundred words, longer the further it is.
QString LongText(int number) {
    // The count stays between 12 and 101 words and wraps round: number 1 gives 12 + 17 = 29,
    // number 5 gives 97, number 6 gives 12 + 102 % 90 = 24. Neighbouring questions so differ in
    // length.
    QStringList words;
    for (int n = 0; n < 12 + (number * 17) % 90; ++n) {
        words << QStringLiteral("слово%1").arg(n);
    }
    return QStringLiteral("Вопрос %1: ").arg(number) + words.join(u' ');
}

QString ReportHtml(int questions) {
    std::vector<report::TestQuestion> test;
    for (int n = 1; n <= questions; ++n) {
        test.push_back({n, QByteArray::number(n), LongText(n), {true, false, false, false}});
    }
    QByteArray html;
    QBuffer output(&html);
    output.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, which returns without a value and so cannot stand in a function that
    // returns a QString.
    EXPECT_TRUE(report::WriteHtmlReport(QStringLiteral("long.kvt"),
                                        report::ItemAnalysis(std::move(test), false), output));
    return QString::fromUtf8(html);
}

QString SheetHtml(int questions) {
    QByteArray test;
    {
        // The inner block ends the writer and then its buffer, in reverse order of their making,
        // before the bytes are opened again for reading.
        QBuffer output(&test);
        output.open(QIODevice::WriteOnly);
        const auto writer = banks::MakeTestFileWriter(output);
        for (int n = 1; n <= questions; ++n) {
            banks::BankQuestion question{LongText(n), {}, n % 2 == 0, {true, n % 2 == 0}};
            for (int a = 0; a < 4; ++a) {
                // The four answers are cut at 40, 70, 100 and 130 characters; left() gives a
                // shorter text back whole.
                question.answers[std::size_t(a)] = LongText(n + a).left(40 + 30 * a);
            }
            EXPECT_FALSE(writer->write(question, n));
        }
    }
    QBuffer input(&test);
    input.open(QIODevice::ReadOnly);
    QByteArray sheet;
    QBuffer output(&sheet);
    output.open(QIODevice::WriteOnly);
    banks::WriterOptions options;
    options.title = QStringLiteral("Длинный тест");
    EXPECT_EQ(banks::ExportTest(*banks::FindBankFormat(QStringLiteral("html")), input, output,
                                options, false, {})
                  .end,
              banks::ConversionEnd::Written);
    return QString::fromUtf8(sheet);
}

struct PrintCase {
    const char* name;
    QString (*html)(int);
    int parts;  // the rows or questions expected at least
};

class PrintedDocumentTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintedDocumentTest, NoPartCrossesTheEndOfAPage) {
    const QString html = GetParam().html(80);
    QByteArray pdf;
    QBuffer output(&pdf);
    output.open(QIODevice::WriteOnly);
    QPdfWriter writer(&output);
    SetUpPage(writer);
    const PrintedDocument document(html, writer);
    const qreal page = document.pageHeight();
    const std::vector<QRectF> parts = document.keptWholeRects();
    // Stops the test on too few parts, since with an empty list the loop below would check nothing
    // and pass.
    ASSERT_GE(int(parts.size()), GetParam().parts);
    EXPECT_GE(document.pageCount(), 4);
    int atTopOfAPage = 0;
    for (const QRectF& part : parts) {
        ASSERT_LT(part.height(), page);
        // Pages count from 0 down one continuous layout. With pages of 1000, a part from 950 to
        // 1100 starts on page 0 and ends on page 1, and fails. One from 950 to 1000 ends exactly
        // at the edge; taking 1 off its bottom keeps it on page 0.
        const qreal first = std::floor(part.top() / page);
        EXPECT_EQ(first, std::floor((part.bottom() - 1) / page))
            << part.top() << " to " << part.bottom() << ", pages of " << page;
        // Counts a part that starts in the top tenth of its page: with pages of 1000, a top of
        // 2050 is 50 into page 2 and counts, 2150 does not.
        if (part.top() - first * page < page / 10) ++atTopOfAPage;
    }
    // The parts fill the pages: most pages after the first begin with one.
    EXPECT_GE(atTopOfAPage, document.pageCount() / 2);
    document.paint(writer);
    output.close();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // For a person to look at the pages, where HALL_SCREENSHOTS names a folder.
    if (const QString shots = qEnvironmentVariable("HALL_SCREENSHOTS"); !shots.isEmpty()) {
        const QString name = QString::fromLatin1(GetParam().name);
        EXPECT_FALSE(WritePdf(html, name, QDir(shots).filePath(name + QStringLiteral(".pdf"))));
    }
}

// The last argument ends each test's name with the case's name, which must therefore be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Hall, PrintedDocumentTest,
                         ::testing::Values(PrintCase{"report", ReportHtml, 80},
                                           PrintCase{"sheet", SheetHtml, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintedDocument, PdfThatCannotBeWrittenSaysSo) {
    QTemporaryDir folder;
    // Nothing makes the folder "no-folder", so the file cannot be created there. WritePdf's result
    // tests true on failure and false on success, as the second call shows with a folder that
    // exists.
    const QString path = folder.filePath(QStringLiteral("no-folder/report.pdf"));
    EXPECT_TRUE(WritePdf(ReportHtml(3), QStringLiteral("report"), path));
    EXPECT_FALSE(QFile::exists(path));
    const QString written = folder.filePath(QStringLiteral("report.pdf"));
    EXPECT_FALSE(WritePdf(ReportHtml(3), QStringLiteral("report"), written));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
}

TEST(PrintedDocument, PreviewShowsThePagesAndCloses) {
    QWidget window;
    WindowDocuments documents(&window);
    int pages = 0;
    // Set up before previewPrint, which opens the dialog this answers. If no preview is ever
    // shown, pages stays 0 and the last check fails.
    qtcommon::testing::WhenShown<QPrintPreviewDialog>([&pages](QPrintPreviewDialog* preview) {
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        widget->updatePreview();
        pages = widget->pageCount();
        preview->reject();
    });
    documents.previewPrint(ReportHtml(40), QStringLiteral("long.kvt"));
    EXPECT_GE(pages, 2);
}

}  // namespace
}  // namespace hall
