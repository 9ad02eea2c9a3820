// The command line of examhall serving a test: when it asks to serve, the
// settings each option sets, and the words for each wrong one.
#include "hall/serve_options.h"

#include <gtest/gtest.h>

#include "qtcommon/test_support/qstring_printer.h"

namespace hall {
namespace {

// Puts the program's name first, as in a real argument list, so an empty list of words still gives
// one entry.
QStringList Line(std::initializer_list<const char*> words) {
    QStringList line{QStringLiteral("examhall")};
    for (const char* word : words) line.append(QString::fromUtf8(word));
    return line;
}

// The option counts wherever it stands and in both spellings, "--serve FILE" and "--serve=FILE".
// Help or version overrules it, whether it comes before or after.
TEST(ServeOptionsTest, OnlyServeAsksToServeAndHelpGoesToTheWindowsLine) {
    EXPECT_TRUE(AsksToServe(Line({"--serve", "a.kvt"})));
    EXPECT_TRUE(AsksToServe(Line({"--port", "9000", "--serve=a.kvt"})));
    EXPECT_FALSE(AsksToServe(Line({"a.kvt"})));
    EXPECT_FALSE(AsksToServe(Line({"--serve", "a.kvt", "--help"})));
    EXPECT_FALSE(AsksToServe(Line({"--version", "--serve", "a.kvt"})));
    EXPECT_FALSE(AsksToServe(Line({})));
}

TEST(ServeOptionsTest, TheTestAloneTakesTheDefaults) {
    const ServeCommandLine command = ParseServeOptions(Line({"--serve", "Физика.kvt"}));
    // Stops here when parsing failed, as the lines below dereference options; the fault's text
    // then shows in the test's output.
    ASSERT_TRUE(command.options) << command.fault.toStdString();
    EXPECT_EQ(command.options->testPath, QStringLiteral("Физика.kvt"));
    EXPECT_EQ(command.options->port, lab::DefaultPort);
    EXPECT_EQ(command.options->settings, lab::SessionSettings());
}

TEST(ServeOptionsTest, EveryOptionSetsItsSetting) {
    const ServeCommandLine command = ParseServeOptions(
        Line({"--serve", "a.kvt", "--port", "9001", "--names", "off", "--time-limit=45",
              "--shuffle-questions", "on", "--shuffle-answers", "on", "--draw", "20",
              "--show-result", "off", "--marks", "85/70/40"}));
    ASSERT_TRUE(command.options) << command.fault.toStdString();
    EXPECT_EQ(command.options->port, 9001);
    // Starts from the defaults and changes only what the line names, so comparing the whole
    // settings also catches an option that disturbs a setting not its own.
    lab::SessionSettings wanted;
    wanted.askName = false;
    wanted.timeLimitMinutes = 45;
    wanted.shuffleQuestions = true;
    wanted.shuffleAnswers = true;
    wanted.drawCount = 20;
    wanted.showResult = false;
    wanted.marks = lab::MarkThresholds{85, 70, 40};
    EXPECT_EQ(command.options->settings, wanted);
    // A later option wins, and "off" takes the marks away.
    const ServeCommandLine unmarked =
        ParseServeOptions(Line({"--serve", "a.kvt", "--marks", "90/75/50", "--marks", "off"}));
    ASSERT_TRUE(unmarked.options) << unmarked.fault.toStdString();
    // Marks are optional in the settings: "off" leaves them unset, even after the earlier 90/75/50
    // on the same line.
    EXPECT_FALSE(unmarked.options->settings.marks);
}

TEST(ServeOptionsTest, AWrongOptionIsToldInWords) {
    // Each row pairs a line with the exact fault. The ports 0 and 65536 lie just outside the two
    // ends of the range; the marks fail once for rising (50/75/90) and once for passing 100
    // percent (90/75/101). A "--serve" with nothing after it and a line without "--serve" get
    // different words.
    const struct {
        QStringList line;
        QString fault;
    } cases[] = {
        {Line({"--serve", "a.kvt", "--colour", "red"}), "Неизвестный параметр «--colour»."},
        {Line({"--port", "9000", "--serve"}), "--serve: не хватает значения."},
        {Line({"a.kvt", "--serve", "b.kvt"}), "Неизвестный параметр «a.kvt»."},
        {Line({"--port", "8080"}), "--serve: не назван файл теста."},
        {Line({"--serve", "a.kvt", "--port", "0"}), "--port: нужно число от 1 до 65535, а не «0»."},
        {Line({"--serve", "a.kvt", "--port", "65536"}),
         "--port: нужно число от 1 до 65535, а не «65536»."},
        {Line({"--serve", "a.kvt", "--names", "yes"}), "--names: нужно on или off, а не «yes»."},
        {Line({"--serve", "a.kvt", "--time-limit", "-5"}),
         "--time-limit: нужно число минут (0 — без ограничения), а не «-5»."},
        {Line({"--serve", "a.kvt", "--draw", "x"}),
         "--draw: нужно число вопросов (0 — все), а не «x»."},
        {Line({"--serve", "a.kvt", "--marks", "50/75/90"}),
         "--marks: нужно три порога в процентах для 5, 4 и 3, например 90/75/50, или off, а "
         "не «50/75/90»."},
        {Line({"--serve", "a.kvt", "--marks", "90/75/101"}),
         "--marks: нужно три порога в процентах для 5, 4 и 3, например 90/75/50, или off, а "
         "не «90/75/101»."},
    };
    // EXPECT lets the remaining rows run after one fails, and the joined line printed with it
    // tells which row that was.
    for (const auto& each : cases) {
        const ServeCommandLine command = ParseServeOptions(each.line);
        EXPECT_FALSE(command.options) << each.line.join(u' ').toStdString();
        // The whole sentence is compared, so a change to the wording or the punctuation of a fault
        // must be made here too.
        EXPECT_EQ(command.fault, each.fault) << each.line.join(u' ').toStdString();
    }
}

}  // namespace
}  // namespace hall
