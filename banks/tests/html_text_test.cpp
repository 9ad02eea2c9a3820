/*
 * Converts HTML fragments to plain text and compares the results exactly, in the default mode and
 * in the one that keeps source line breaks.
 */
#include "banks/formats/html_text.h"

#include <gtest/gtest.h>

#include "banks/test_support/bank_test_support.h"

namespace banks {
namespace {

// Line breaks come from tags, not from the source. Empty paragraphs and breaks at the ends add no
// lines, and unknown or malformed entities stay as written. A "<" followed by a space is ordinary
// text.
TEST(HtmlToPlainTextTest, KeepsTheTextAndItsLinesOnly) {
    const struct {
        QString html;
        QString plain;
    } cases[] = {
        {"<p>Один</p><p>Два</p>", "Один\nДва"},
        {"строка<br>строка<br/>\n<br />после пустой", "строка\nстрока\n\nпосле пустой"},
        {"  много   пробелов\n\tи\nпереводов  ", "много пробелов и переводов"},
        {"<b>жирный</b> <i>курсив</i> <span style=\"x\">и</span> <a href=\"#\">ссылка</a>",
         "жирный курсив и ссылка"},
        {"&lt;b&gt; &amp; &quot;q&quot; &apos;a&apos; &laquo;ёлки&raquo; &mdash; &#1046;&#x416;",
         "<b> & \"q\" 'a' «ёлки» — ЖЖ"},
        {"нераз&nbsp;рывный", "нераз рывный"},
        {"&unknown; & одиночный &#xZZ;", "&unknown; & одиночный &#xZZ;"},
        {"<ul><li>первый</li><li>второй</li></ul>", "первый\nвторой"},
        {"<script>alert(1)</script><style>p{}</style>видно<!-- нет -->", "видно"},
        {"a < b, а тега нет", "a < b, а тега нет"},
        {"<p></p><p>  </p><p>текст</p><br><br>", "текст"},
        {"", ""},
    };
    for (const auto& [html, plain] : cases)
        EXPECT_EQ(HtmlToPlainText(html), plain) << html.toStdString();
}

// Here source breaks count, blank lines included, and CR LF gives a single newline.
TEST(HtmlToPlainTextTest, KeepsSourceLineBreaksInTheAutoFormat) {
    EXPECT_EQ(HtmlToPlainText("один\nдва <b>три</b>\n\nчетыре", HtmlLineBreaks::AsBreak),
              "один\nдва три\n\nчетыре");
    EXPECT_EQ(HtmlToPlainText("один\r\nдва", HtmlLineBreaks::AsBreak), "один\nдва");
}

}  // namespace
}  // namespace banks
