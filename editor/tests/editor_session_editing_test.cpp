// Editing an existing test: opening it, walking it with "Далее", and
// publishing the edited test.

#include "editor/test_support/editor_session_support.h"

namespace examforge::testing {
namespace {

using Options = std::array<bool, MarkCount>;
using Checks = std::array<int, MarkCount>;

// Opens test files written by each test, steps through their questions and checks what the view
// shows, what the staging file holds and what reaches the published file. Open queues a file name
// and starts the editing; NextQuestion then commits the question shown and loads the following
// one, and after the last it publishes through a save dialog. A dialog with no queued answer
// counts as cancelled, so Answer has to precede the call that asks. A successful publish returns
// the window to its fresh state, while a failed one keeps the staged questions for another
// attempt. NothingCommittedTest and LoadTest run the same steps over tables of saves and of stored
// lines.
QString Record(int n, bool multiAnswer, const QString& digits) {
    return PlainRecord(multiAnswer, TextsOf(n), digits);
}

class EditingTest : public SessionTest {
  protected:
    void SetUp() override { Start(Places()); }

    // A test file of the given plain records, one a line.
    QString Source(const QString& name, const std::vector<QString>& records,
                   const std::string& lineBreak = "\r\n") {
        // The plain records are converted to their stored form before writing. An empty list makes
        // a test file without a single question line.
        std::vector<std::string> lines;
        for (const QString& record : records) lines.push_back(StoredLine(record));
        WriteTestFile(PathOf(name), lines, lineBreak);
        return PathOf(name);
    }

    // The name is queued first because OpenSourceTest asks for it while it runs. The file need not
    // exist: a missing one still starts an editing round.
    void Open(const QString& path) {
        Answer({path});
        session->OpenSourceTest();
    }

    // Both sets of marks are compared, including the hidden one, so a stale value behind the
    // current mode is caught. Exactly one set may be visible, the one that matches the mode.
    void ExpectMarks(const Options& options, const Checks& checks, bool multiAnswer) const {
        EXPECT_EQ(view.optionSelected, options);
        EXPECT_EQ(view.checks, checks);
        EXPECT_EQ(session->multiAnswer(), multiAnswer);
        for (int k = 0; k < MarkCount; ++k) {
            EXPECT_EQ(view.optionVisible[k], !multiAnswer) << k;
            EXPECT_EQ(view.checkVisible[k], multiAnswer) << k;
        }
    }

    // Records what the window shows while the save dialog asks.
    void WatchDialogs() {
        // The callback runs in the middle of NextQuestion, the one moment when the state between
        // commit and publish can be seen. Afterwards the window has been reset.
        view.onDialog = [this] {
            textsAtDialog.push_back(Shown());
            marksAtDialog.push_back({view.optionSelected, view.checks, view.optionVisible,
                                     view.checkVisible, session->multiAnswer()});
        };
    }
    // Holds copies of the view's arrays, since the publish that follows the dialog changes the
    // originals.
    struct MarksAtDialog {
        Options options;
        Checks checks;
        Options optionVisible;
        Options checkVisible;
        bool multiAnswer;
    };
    std::vector<QuestionTexts> textsAtDialog;
    std::vector<MarksAtDialog> marksAtDialog;
};

TEST_F(EditingTest, AOneQuestionTestIsShownThenCommittedAndPublishedAtOnce) {
    const QString source = Source("source.kvt", {Record(1, false, "3")});
    Open(source);
    ExpectEditingButtons();
    EXPECT_TRUE(session->editingExisting());
    EXPECT_EQ(Shown(), TextsOf(1));
    ExpectMarks({false, false, true, false}, {}, false);

    WatchDialogs();
    Answer({PathOf("edited.kvt")});
    session->NextQuestion();
    ASSERT_EQ(textsAtDialog.size(), 1u);
    EXPECT_EQ(textsAtDialog[0], TextsOf(1));
    // By the time the dialog asks, the commit has cleared the marks and gone back to single-answer
    // mode, but the texts are still in the boxes.
    EXPECT_EQ(marksAtDialog[0].options, Options{});
    EXPECT_EQ(marksAtDialog[0].optionVisible, (Options{true, true, true, true}));
    EXPECT_EQ(marksAtDialog[0].checkVisible, Options{});
    // The open dialog was offered no name. The save dialog is offered the source's path, so
    // confirming it unchanged would replace the source test.
    EXPECT_EQ(view.offeredNames, (QStringList{QString(), source}));

    EXPECT_EQ(RecordsIn(PathOf("edited.kvt")), std::vector{Record(1, false, "3")});
    EXPECT_EQ(view.reloads, 1);
    ExpectFreshWindow();
}

TEST_F(EditingTest, ATestWithNoLineOrNoFileLeavesAnEmptyWindowAndNextPublishes) {
    // A directory with a test's name exists but cannot be read as a file. It must behave like an
    // empty or a missing test.
    QDir(PathOf("")).mkdir("folder.kvt");
    for (const QString& source :
         {Source("empty.kvt", {}), PathOf("missing.kvt"), PathOf("folder.kvt")}) {
        SCOPED_TRACE(source.toStdString());
        Compose(8, {1}, true);
        session->CommitQuestion();  // kept: nothing was being edited yet
        // Question 9 is typed but never committed, so opening drops it along with the
        // multiple-answer mode. Question 8, committed just before, has to survive.
        Type(TextsOf(9));
        session->SetMultipleMode();
        Open(source);
        ExpectEditingButtons();
        EXPECT_EQ(Shown(), QuestionTexts{});
        ExpectMarks({}, {}, false);

        // With no question to load, the author fills in the empty window. One NextQuestion then
        // commits question 7 and publishes at once, giving 8 followed by 7.
        Compose(7, {2});
        Answer({PathOf("edited.kvt")});
        session->NextQuestion();
        EXPECT_EQ(RecordsIn(PathOf("edited.kvt")),
                  (std::vector{Record(8, true, "1"), Record(7, false, "2")}));
        EXPECT_EQ(view.saveDialogs, 1);
        // The counter is reset so that each of the three sources is checked for exactly one save
        // dialog of its own.
        view.saveDialogs = 0;
        ExpectFreshWindow();
    }
}

TEST_F(EditingTest, QuestionsComposedBeforeOpeningComeFirst) {
    Compose(1, {1});
    session->CommitQuestion();
    Compose(2, {2, 4}, true);
    session->CommitQuestion();
    Open(Source("source.kvt", {Record(3, true, "13"), Record(4, false, "4"), Record(5, true, "")}));
    // The key "13" ticks boxes 1 and 3, which are indexes 0 and 2.
    ExpectMarks({}, {1, 0, 1, 0}, true);
    session->NextQuestion();
    EXPECT_EQ(Shown(), TextsOf(4));
    ExpectMarks({false, false, false, true}, {}, false);
    session->NextQuestion();
    EXPECT_EQ(Shown(), TextsOf(5));
    ExpectMarks({}, {}, true);
    // Question 5 is the last line of the source, so the next call commits it and goes on to
    // publish. The earlier calls needed no answer because they only moved to another question.
    Answer({PathOf("edited.kvt")});
    session->NextQuestion();
    EXPECT_EQ(RecordsIn(PathOf("edited.kvt")),
              (std::vector{Record(1, false, "1"), Record(2, true, "24"), Record(3, true, "13"),
                           Record(4, false, "4"), Record(5, true, "")}));
}

// Questions staged while a test was being edited belong to that test and are dropped by the next
// open. Those composed before the first open are kept, since they belong to no opened test.
TEST_F(EditingTest, ASecondOpenDiscardsTheQuestionsOfTheFirst) {
    Open(Source("first.kvt", {Record(1, false, "1"), Record(2, false, "2")}));
    session->NextQuestion();
    ASSERT_EQ(StagingRecords().size(), 1u);
    Open(Source("second.kvt", {Record(3, false, "3"), Record(4, false, "4")}));
    EXPECT_TRUE(StagingRecords().empty());
    EXPECT_EQ(Shown(), TextsOf(3));
    session->NextQuestion();
    Answer({PathOf("edited.kvt")});
    session->NextQuestion();
    EXPECT_EQ(RecordsIn(PathOf("edited.kvt")),
              (std::vector{Record(3, false, "3"), Record(4, false, "4")}));
}

TEST_F(EditingTest, ARefusedNextNeitherWritesNorAdvances) {
    Open(Source("source.kvt", {Record(1, false, "1"), Record(2, false, "2")}));
    view.setText(2, QString());
    session->NextQuestion();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, MissingText);
    EXPECT_EQ(view.messages[0].title, QStringLiteral("Ошибка!"));
    EXPECT_TRUE(StagingRecords().empty());
    // The question box still holds question 1, which shows that the refusal did not load the
    // second line. The selected option is kept as well, so only the emptied answer needs typing
    // again.
    EXPECT_EQ(Shown()[1], TextsOf(1)[1]);
    EXPECT_TRUE(view.optionSelected[0]);

    view.setText(2, QStringLiteral("исправлено"));
    session->NextQuestion();
    QuestionTexts mended = TextsOf(1);
    mended[2] = QStringLiteral("исправлено");
    EXPECT_EQ(StagingRecords(), std::vector{PlainRecord(false, mended, "1")});
    EXPECT_EQ(Shown(), TextsOf(2));
    // The count is still the one from the refusal, so the corrected question was committed without
    // a further message.
    EXPECT_EQ(view.messages.size(), 1u);
}

// Questions 3 to 5 were never committed, so they are absent from the result even though the file
// being replaced once held them. A save in mid-edit writes the staged questions only.
TEST_F(EditingTest, SavingAfterTwoOfFiveKeepsThoseTwoAndMayReplaceTheSource) {
    std::vector<QString> records;
    for (int n = 1; n <= 5; ++n) records.push_back(Record(n, n % 2 == 0, "2"));
    const QString source = Source("source.kvt", records);
    Open(source);
    session->NextQuestion();
    session->NextQuestion();
    EXPECT_EQ(Shown(), TextsOf(3));
    Answer({view.dialogName});  // confirms the name offered: the source test's own
    session->PublishTest();
    EXPECT_EQ(view.offeredNames.back(), source);
    EXPECT_EQ(RecordsIn(source), (std::vector{records[0], records[1]}));
    EXPECT_EQ(view.reloads, 1);
    ExpectFreshWindow();
}

// Pairs one of the two ways to save with a source whose first line is good or damaged. In each
// case nothing has been committed when the save is made.
struct NothingCommitted {
    const char* name;
    bool damagedFirstLine;  // one that opens as a blank question
    void (EditorSession::*save)();
};

void PrintTo(const NothingCommitted& value, std::ostream* out) { *out << value.name; }

class NothingCommittedTest : public EditingTest,
                             public ::testing::WithParamInterface<NothingCommitted> {};

// "Открыть", then a save at once, confirming the name offered: the source
// test's own. The test stays as it was and the author is told why.
TEST_P(NothingCommittedTest, SavingAtOnceLeavesTheSourceTestAndSaysWhy) {
    std::vector<std::string> lines{StoredLine(Record(1, false, "1")),
                                   StoredLine(Record(2, true, "24"))};
    // The line begins with "x" where the mode digit belongs, so it opens as a blank question
    // rather than being passed over.
    if (GetParam().damagedFirstLine)
        lines.insert(lines.begin(), StoredLine(QStringLiteral("x*недописано")));
    WriteTestFile(PathOf("физика.kvt"), lines);
    // Raw bytes are compared instead of records, so even a rewrite with the same questions would
    // be noticed.
    const QByteArray before = FileBytes(PathOf("физика.kvt"));
    Open(PathOf("физика.kvt"));
    const QuestionTexts shown = Shown();
    EXPECT_EQ(shown, GetParam().damagedFirstLine ? QuestionTexts{} : TextsOf(1));

    // The answer is the path the dialog already holds, which after the open is the source itself.
    Answer({view.dialogName});
    (session.get()->*GetParam().save)();
    EXPECT_EQ(view.offeredNames.back(), PathOf("физика.kvt"));
    EXPECT_EQ(FileBytes(PathOf("физика.kvt")), before);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, NoQuestionOver(QStringLiteral("физика.kvt")));
    EXPECT_EQ(view.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(view.messages[0].title, QStringLiteral("Ошибка!"));
    // Hidden files are listed too, so a temporary file left beside the test by the refused save
    // would fail here.
    EXPECT_EQ(QDir(PathOf("")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("физика.kvt")});
    // The work goes on as it was.
    EXPECT_FALSE(session->saved());
    EXPECT_EQ(view.reloads, 0);
    ExpectEditingButtons();
    EXPECT_EQ(Shown(), shown);

    // The same with a question committed writes it over the test.
    if (GetParam().damagedFirstLine) Compose(3, {3});
    // A blank question would be refused, which is why the damaged case gets its texts first.
    // Another line always follows, so this call commits one question and opens no dialog, leaving
    // the next answer for the save.
    session->NextQuestion();
    Answer({view.dialogName});
    (session.get()->*GetParam().save)();
    EXPECT_EQ(RecordsIn(PathOf("физика.kvt")).size(), 1u);
    EXPECT_EQ(view.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, NothingCommittedTest,
    ::testing::Values(NothingCommitted{"SaveButton", false, &EditorSession::PublishTest},
                      NothingCommitted{"MenuSave", false, &EditorSession::SaveAllButCurrent},
                      NothingCommitted{"SaveButtonAfterADamagedFirstLine", true,
                                       &EditorSession::PublishTest},
                      NothingCommitted{"MenuSaveAfterADamagedFirstLine", true,
                                       &EditorSession::SaveAllButCurrent}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingTest, AFailedPublishAtTheEndLeavesOnlyThePublishToRetry) {
    Open(Source("source.kvt", {Record(1, false, "1"), Record(2, true, "34")}));
    session->NextQuestion();
    // A plain file takes the place of a directory, so the path file.txt/edited.kvt cannot be
    // created and the publish must fail.
    QFile file(PathOf("file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray stagingBefore = FileBytes(session->stagingFilePath());

    session->NextQuestion();  // the dialog is cancelled: nothing changes
    // A cancelled dialog is not a failed save: the session does not start waiting for a retry, and
    // the next call validates and commits as usual.
    EXPECT_FALSE(session->awaitingSave());
    Answer({PathOf("file.txt/edited.kvt")});
    session->NextQuestion();
    EXPECT_TRUE(session->awaitingSave());
    // The last question counts as committed: the staging file holds it, so
    // that a crash now cannot lose it.
    const QByteArray stagingAfter =
        stagingBefore + QByteArray::fromStdString(StoredLine(Record(2, true, "34"))) + "\r\n";
    // The first pass checks the state after the failed publish, the second the state after a
    // cancelled retry. Neither may append the last question to the staging file again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_TRUE(view.messages.empty());
        EXPECT_EQ(FileBytes(session->stagingFilePath()), stagingAfter);
        EXPECT_EQ(Shown(), TextsOf(2));
        ExpectMarks({}, {0, 0, 1, 1}, true);
        EXPECT_EQ(view.reloads, 0);
        ExpectEditingButtons();
        session->PublishTest();  // cancelled
    }

    // Only publishes: the window is not validated or committed again.
    Type({});
    Answer({PathOf("edited.kvt")});
    session->NextQuestion();
    EXPECT_EQ(RecordsIn(PathOf("edited.kvt")),
              (std::vector{Record(1, false, "1"), Record(2, true, "34")}));
    // Five dialogs in all: the cancelled one, the failed one, the two cancelled retries in the
    // loop and the final success.
    EXPECT_EQ(view.saveDialogs, 5);
    EXPECT_TRUE(view.messages.empty());
    ExpectFreshWindow();
}

TEST_F(EditingTest, AFailedSaveWhileEditingLetsNextGoOn) {
    Open(Source("source.kvt", {Record(1, false, "1"), Record(2, false, "2")}));
    // The folder named here was never made, so the save fails while questions are still left to
    // edit.
    Answer({PathOf("none/edited.kvt")});
    session->PublishTest();
    // Only a failure after the last question leaves the session waiting. If this one did,
    // NextQuestion would try to publish again instead of committing question 1.
    EXPECT_FALSE(session->awaitingSave());
    EXPECT_EQ(Shown(), TextsOf(1));
    session->NextQuestion();
    EXPECT_EQ(StagingRecords(), std::vector{Record(1, false, "1")});
    EXPECT_EQ(Shown(), TextsOf(2));
}

TEST_F(EditingTest, NextGoesOnAfterAMenuSaveOverTheSourceItself) {
    const QString source =
        Source("source.kvt", {Record(1, false, "1"), Record(2, false, "2"), Record(3, false, "3")});
    Open(source);
    session->NextQuestion();
    Answer({source});
    session->SaveAllButCurrent();
    // The source on disk is down to one record, yet question 3 can still be reached below. The
    // walk must therefore not depend on reading the replaced file again.
    EXPECT_EQ(RecordsIn(source), std::vector{Record(1, false, "1")});
    EXPECT_EQ(Shown(), TextsOf(2));
    session->NextQuestion();
    EXPECT_EQ(Shown(), TextsOf(3));
    Answer({PathOf("edited.kvt")});
    session->NextQuestion();
    // Question 1 appears once and in first place, so the menu save neither emptied the staging
    // file nor caused a second commit.
    EXPECT_EQ(RecordsIn(PathOf("edited.kvt")),
              (std::vector{Record(1, false, "1"), Record(2, false, "2"), Record(3, false, "3")}));
}

TEST_F(EditingTest, ACancelledOpenWhileEditingChangesNothing) {
    Open(Source("source.kvt", {Record(1, false, "1"), Record(2, true, "2")}));
    session->NextQuestion();
    // No answer is queued, so this open is cancelled. It must not discard the staged question as a
    // completed second open would.
    session->OpenSourceTest();
    EXPECT_EQ(StagingRecords(), std::vector{Record(1, false, "1")});
    EXPECT_EQ(Shown(), TextsOf(2));
    ExpectMarks({}, {0, 1, 0, 0}, true);
    EXPECT_TRUE(session->editingExisting());
}

TEST_F(EditingTest, OpeningATestAfterAFailedPublishStartsANewRound) {
    Open(Source("first.kvt", {Record(1, false, "1")}));
    Answer({PathOf("none/edited.kvt")});
    session->NextQuestion();
    ASSERT_TRUE(session->awaitingSave());
    Open(Source("second.kvt", {Record(2, false, "2")}));
    // A wait carried over from the first test would make NextQuestion publish without committing
    // question 2. The result holds question 2 alone, so the staged question of the first test is
    // gone too.
    EXPECT_FALSE(session->awaitingSave());
    Answer({PathOf("edited.kvt")});
    session->NextQuestion();
    EXPECT_EQ(RecordsIn(PathOf("edited.kvt")), std::vector{Record(2, false, "2")});
}

TEST_F(EditingTest, EmptyLinesAreNoQuestionsAndBareLineFeedsRead) {
    const std::string first = StoredLine(Record(1, false, "1"));
    const std::string second = StoredLine(Record(2, true, "3"));
    // With "\n" as the line break, the lone "\r" becomes an empty line ending in "\r\n", and the
    // others are empty lines ending in a bare line feed. The two after the second question must
    // not count, or NextQuestion would show a blank question instead of publishing.
    WriteTestFile(PathOf("source.kvt"), {first, "", "\r", second, "", ""}, "\n");
    Open(PathOf("source.kvt"));
    EXPECT_EQ(Shown(), TextsOf(1));
    session->NextQuestion();
    EXPECT_EQ(Shown(), TextsOf(2));
    Answer({PathOf("edited.kvt")});
    session->NextQuestion();
    EXPECT_EQ(RecordsIn(PathOf("edited.kvt")),
              (std::vector{Record(1, false, "1"), Record(2, true, "3")}));
}

TEST_F(EditingTest, AMultipleAnswerQuestionSwitchedToSingleAnswerIsCommittedSo) {
    Open(Source("source.kvt", {Record(1, true, "24"), Record(2, false, "1")}));
    ExpectMarks({}, {0, 1, 0, 1}, true);
    // The mode changes before the mark is made, since MarkAnswer acts on the mode in force. The
    // loaded ticks on boxes 2 and 4 do not reach the key, which is "3" alone.
    session->SetSingleMode();
    session->MarkAnswer(3);
    session->NextQuestion();
    EXPECT_EQ(StagingRecords(), std::vector{Record(1, false, "3")});
}

// What a stored line loads, whether it comes first or later.
struct Load {
    const char* name;
    // Kept in stored form, not as a plain record, so that a row can carry a byte no plain text
    // would produce.
    std::string storedLine;
    QuestionTexts texts;
    bool multiAnswer;
    Options options;
    Checks checks;
};

void PrintTo(const Load& value, std::ostream* out) { *out << value.name; }

class LoadTest : public EditingTest, public ::testing::WithParamInterface<Load> {
  protected:
    void ExpectLoaded() const {
        const Load& load = GetParam();
        EXPECT_EQ(Shown(), load.texts);
        ExpectMarks(load.options, load.checks, load.multiAnswer);
    }
};

TEST_P(LoadTest, FillsTheWindowAsFarAsTheLineGoes) {
    // A valid question placed after the line under test, and in the second file before it as well.
    // It also proves that a damaged line does not end the test early.
    const std::string good = StoredLine(Record(9, false, "1"));
    // Marks of both kinds set, the check boxes shown: the open clears them.
    session->SetMultipleMode();
    session->MarkAnswer(4);
    view.selectOption(0);
    WriteTestFile(PathOf("first.kvt"), {GetParam().storedLine, good});
    Open(PathOf("first.kvt"));
    ExpectLoaded();

    // Here the line is reached through NextQuestion, after a question with option 1 selected.
    // Texts or marks left over from that question would show up in the shorter and damaged rows.
    WriteTestFile(PathOf("later.kvt"), {good, GetParam().storedLine, good});
    Open(PathOf("later.kvt"));
    session->NextQuestion();
    ExpectLoaded();
}

// Boxes without a text stay empty, as they do for a line that breaks off. At most five texts may
// be given, because the index is not checked against the size of the array.
QuestionTexts Texts(std::initializer_list<const char*> texts) {
    QuestionTexts result;
    int box = 0;
    for (const char* text : texts) result[box++] = QString::fromUtf8(text);
    return result;
}

std::string Stored(const char* plain) { return StoredLine(QString::fromUtf8(plain)); }

// The byte goes in after the given number of stored bytes. In the row with position 5 it follows
// "1В*о1", so the question and the first answer load and everything behind them stays empty. At
// position 0 it stands where the mode is read, and the window stays blank.
std::string WithDamagedByteAfter(std::string line, std::size_t position) {
    line.insert(position, 1, '\xFF');  // 255 raised by the offset passes 255
    return line;
}

const QuestionTexts Full = Texts({"В", "о1", "о2", "о3", "о4"});

// The first character sets the mode: 0 is single, 1 and 5 are multiple, and a non-digit blanks the
// window. In multiple mode the key "0253" ticks boxes 2 and 3 and ignores the digits that name no
// box. In single mode "23" ends on option 3, since the later digit replaces the earlier one, "**4"
// skips the stars to reach 4, and "2x4" stops at the letter with option 2 selected.
INSTANTIATE_TEST_SUITE_P(
    Lines, LoadTest,
    ::testing::Values(
        Load{"MultipleEmptyKey", Stored("1В*о1*о2*о3*о4**"), Full, true, {}, {}},
        Load{"SingleThree",
             Stored("0В*о1*о2*о3*о4*3*"),
             Full,
             false,
             {false, false, true, false},
             {}},
        Load{"MultipleOtherDigitsIgnored",
             Stored("1В*о1*о2*о3*о4*0253*9"),
             Full,
             true,
             {},
             {0, 1, 1, 0}},
        Load{"SingleTwoDigitsLastWins",
             Stored("0В*о1*о2*о3*о4*23*"),
             Full,
             false,
             {false, false, true, false},
             {}},
        Load{"SingleStarsSkipped",
             Stored("0В*о1*о2*о3*о4**4**"),
             Full,
             false,
             {false, false, false, true},
             {}},
        Load{"SingleStopsAtAForeignCharacter",
             Stored("0В*о1*о2*о3*о4*2x4*"),
             Full,
             false,
             {false, true, false, false},
             {}},
        Load{"ModeFiveIsMultiple", Stored("5В*о1*о2*о3*о4*1*"), Full, true, {}, {1, 0, 0, 0}},
        Load{"ModeNotADigit", Stored("xВ*о1*о2*о3*о4*1*"), {}, false, {}, {}},
        Load{"ShortLine", Stored("1В*о1*о"), Texts({"В", "о1", "о"}), true, {}, {}},
        Load{"DamagedByte",
             WithDamagedByteAfter(Stored("1В*о1*о2*о3*о4*1*"), 5),
             Texts({"В", "о1"}),
             true,
             {},
             {}},
        Load{"DamagedModeByte",
             WithDamagedByteAfter(Stored("В*о1*о2*о3*о4*1*"), 0),
             {},
             false,
             {},
             {}},
        Load{"NoLengthLimit",
             StoredLine(PlainRecord(false, {QString(40000, u'д'), "a", "b", "c", "d"}, "4")),
             {QString(40000, u'д'), "a", "b", "c", "d"},
             false,
             {false, false, false, true},
             {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace examforge::testing
