/*
 * Writes lists of questions as an HTML test sheet and searches the resulting page for the markup
 * it must or must not hold. The tests go through Sheet, which sets the options, runs the writer
 * and returns the page as text. Most of them share kQuestions, whose counts and flags are built
 * into the expected numbers. Layout, escaping, the answer key, the title and the empty sheet are
 * checked apart from one another.
 */
#include "banks/formats/html.h"

#include <gtest/gtest.h>

#include "banks/test_support/bank_test_support.h"

namespace banks {
namespace {

// A refused question fails the calling test from in here, but does not stop it, and the page is
// still returned. Leaving the title out passes an empty one, for which the writer puts its own.
QString Sheet(const std::vector<BankQuestion>& questions, bool withKey, QString title = {}) {
    WriterOptions options;
    options.withKey = withKey;
    options.title = std::move(title);
    const Written written = WriteAll(MakeHtmlWriter, questions, options);
    EXPECT_TRUE(written.refusals.empty());
    return QString::fromUtf8(written.bytes);
}

// One single-answer question and two with several, four answers each. The first carries the
// characters that HTML must escape and a line break; the last has no correct answer. Changing the
// list means changing the counts and key lines below.
const std::vector<BankQuestion> kQuestions{
    Question("Что <b>выделено</b> & почему?\nВторая строка", {"<i>", "a & b", "\"x\"", "ничего"},
             false, {false, true, false, false}),
    Question("Какие верны?", {"а", "б", "в", "г"}, true, {true, false, true, false}),
    Question("Ни одного", {"а", "б", "в", "г"}, true, {false, false, false, false}),
};

TEST(HtmlWriteTest, GivesEveryQuestionAPrintableBlockOfBoxes) {
    const QString html = Sheet(kQuestions, false);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("@page { size: A4;"));
    EXPECT_TRUE(html.contains(".question { page-break-inside: avoid;"));
    EXPECT_EQ(html.count("<section class=\"question single\">"), 1);
    EXPECT_EQ(html.count("<section class=\"question multiple\">"), 2);
    // Three questions with four answers each make 12 empty boxes.
    EXPECT_EQ(html.count("<span class=\"box\"></span>"), 12);
    for (const char* heading : {"<h2>Вопрос 1</h2>", "<h2>Вопрос 2</h2>", "<h2>Вопрос 3</h2>"}) {
        EXPECT_TRUE(html.contains(heading)) << heading;
    }
    EXPECT_TRUE(html.contains("Фамилия, имя:"));
    // Without the key, even its heading must be absent, or the sheet would not be fit to hand out.
    EXPECT_FALSE(html.contains("Ключ"));
    EXPECT_TRUE(html.trimmed().endsWith("</html>"));
}

// A line break stays a plain newline inside the paragraph and is not turned into a tag.
TEST(HtmlWriteTest, EscapesTextsAndKeepsTheirLineBreaks) {
    const QString html = Sheet(kQuestions, false);
    EXPECT_TRUE(
        html.contains("<p class=\"text\">Что &lt;b&gt;выделено&lt;/b&gt; &amp; почему?\n"
                      "Вторая строка</p>"));
    // The bracket before and the closing tag after pin down the whole answer, so extra text around
    // it would fail.
    EXPECT_TRUE(html.contains(">&lt;i&gt;</span>"));
    EXPECT_TRUE(html.contains(">a &amp; b</span>"));
    EXPECT_TRUE(html.contains(">&quot;x&quot;</span>"));
    EXPECT_FALSE(html.contains("<b>выделено"));
}

TEST(HtmlWriteTest, AppendsTheKeyOnRequest) {
    const QString html = Sheet(kQuestions, true);
    const qsizetype key = html.indexOf("<section class=\"key\">");
    // The key has to follow the last question. A missing key fails here too, because indexOf then
    // gives -1.
    ASSERT_GT(key, html.lastIndexOf("<section class=\"question"));
    // Answers are numbered from 1 in the key: the second flag alone gives "2", the first and third
    // give "1, 3". A question with no correct answer says so instead of leaving a gap.
    EXPECT_TRUE(html.contains("<div><b>1</b> — 2</div>"));
    EXPECT_TRUE(html.contains("<div><b>2</b> — 1, 3</div>"));
    EXPECT_TRUE(html.contains("<div><b>3</b> — нет верных</div>"));
}

// An empty title falls back to the default. A given one is escaped in both places where it
// appears.
TEST(HtmlWriteTest, IsTitledAsAskedOrAsATest) {
    EXPECT_TRUE(Sheet(kQuestions, false).contains("<title>Тест</title>"));
    const QString html = Sheet(kQuestions, false, QStringLiteral("Физика & <химия>"));
    EXPECT_TRUE(html.contains("<title>Физика &amp; &lt;химия&gt;</title>"));
    EXPECT_TRUE(html.contains("<h1>Физика &amp; &lt;химия&gt;</h1>"));
}

// The longest answer decides the layout of the whole question. Sixteen characters still fit four
// to a line, 17 bring it down to two, and 39 leave one answer per line. An answer with a line
// break in it also forces one per line, short as it is.
TEST(HtmlWriteTest, PutsShortAnswersFourOrTwoToALine) {
    const QString longest16(16, u'д');
    const QString html = Sheet(
        {Question("a", {"1", "2", "3", longest16}, false, {true, false, false, false}),
         Question("b", {"1", "2", "3", longest16 + u'д'}, false, {true, false, false, false}),
         Question("c", {"1", "2", "3", QString(39, u'д')}, false, {true, false, false, false}),
         Question("d", {"1", "2\n3", "4", "5"}, false, {true, false, false, false})},
        false);
    QStringList classes;
    // Searching on from at + 1 steps past the current match; the loop ends when indexOf gives -1.
    for (qsizetype at = html.indexOf("<ol class=\""); at >= 0;
         at = html.indexOf("<ol class=\"", at + 1)) {
        // The searched text is 11 characters long, so at + 11 is where the class names start, and
        // they run to the next quote.
        classes.push_back(html.mid(at + 11, html.indexOf(u'"', at + 11) - at - 11));
    }
    EXPECT_EQ(classes, QStringList({"answers four", "answers two", "answers", "answers"}));
    EXPECT_TRUE(html.contains("ol.answers.four { grid-template-columns: repeat(4, 1fr); }"));
}

// An empty list with the key asked for must still give a page that is opened and closed properly.
TEST(HtmlWriteTest, WritesAWholePageForNoQuestions) {
    const QString html = Sheet({}, true);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.trimmed().endsWith("</html>"));
    EXPECT_FALSE(html.contains("<section class=\"question"));
}

}  // namespace
}  // namespace banks
