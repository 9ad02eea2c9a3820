/*
 * Builds question texts and test files, and drives an EditorSession over a fake view for the
 * session tests. Expected content goes out through PlainRecord, StoredLine and WriteTestFile and
 * comes back through RecordsIn, so tests compare plain records instead of scrambled bytes. Start
 * has to run before Compose or a check that reads the session, because the session pointer is
 * empty until then.
 */
#include "editor/test_support/editor_session_support.h"

#include <QFileInfo>
#include <sstream>

#include "testfile/line_io.h"
#include "testfile/record.h"

namespace examforge::testing {

// For n = 2 the boxes get "Вопрос 2" and "Ответ 2.1" to "Ответ 2.4", so a text that lands in the
// wrong box or question shows up in a comparison.
QuestionTexts TextsOf(int n) {
    const QString number = QString::number(n);
    const QString answer = QStringLiteral("Ответ ") + number + u'.';
    return {QStringLiteral("Вопрос ") + number, answer + u'1', answer + u'2', answer + u'3',
            answer + u'4'};
}

QString PlainRecord(bool multiAnswer, const QuestionTexts& texts, const QString& correctDigits) {
    return QString::fromStdU32String(
        testfile::ComposeRecord(multiAnswer, texts[0].toStdU32String(),
                                {texts[1].toStdU32String(), texts[2].toStdU32String(),
                                 texts[3].toStdU32String(), texts[4].toStdU32String()},
                                correctDigits.toStdU32String()));
}

std::string StoredLine(const QString& plainRecord) {
    const testfile::ScrambleResult result = testfile::ScrambleRecord(plainRecord.toStdU32String());
    EXPECT_TRUE(result.ok()) << plainRecord.toStdString();
    return result.stored;
}

void WriteTestFile(const QString& path, const std::vector<std::string>& storedLines,
                   const std::string& lineBreak) {
    QFile file(path);
    // ASSERT leaves this function only: the calling test runs on without the file unless it checks
    // for the fatal failure itself.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const std::string& line : storedLines) {
        file.write(line.data(), static_cast<qint64>(line.size()));
        file.write(lineBreak.data(), static_cast<qint64>(lineBreak.size()));
    }
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // ASSERT works only in a function returning void, so a file that cannot be opened fails the
    // test here and then reads as empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

std::vector<QString> RecordsIn(const QString& path) {
    const QByteArray bytes = FileBytes(path);
    // An empty file is a valid test of no records and has no line break to check; a freshly
    // started staging file is read this way.
    if (!bytes.isEmpty()) {
        EXPECT_TRUE(bytes.endsWith("\r\n")) << path.toStdString();
    }
    std::istringstream in(bytes.toStdString());
    testfile::LineReader reader(in);
    std::vector<QString> records;
    std::string line;
    while (reader.ReadLine(line)) {
        std::u32string plain;
        for (const char byte : line) {
            const auto character = testfile::UnscrambleChar(static_cast<std::uint8_t>(byte));
            EXPECT_TRUE(character.has_value());
            // The placeholder keeps later characters in position, so the record printed by a
            // failing test still lines up with the expected one.
            plain += character.value_or(U'?');
        }
        records.push_back(QString::fromStdU32String(plain));
    }
    return records;
}

double FedRandom::Next() {
    if (values_.empty()) return 0;
    const double value = values_.front();
    values_.pop_front();
    return value;
}

SessionTest::SessionTest() {
    EXPECT_TRUE(dir_.isValid());
    // Only the program folder is made here; the staging code creates the fallback folder itself
    // when it first needs it.
    QDir().mkpath(ProgramFolder());
}

StagingPlaces SessionTest::Places() const { return {ProgramFolder(), FallbackFolder()}; }

QString SessionTest::MakeInstalledCopy() const {
    const QDir bin(dir_.filePath("installed/bin"));
    // The bin folder does not exist yet, so cleanPath folds each ".." in the text of the path
    // instead of leaving it to be resolved through bin on disk.
    const QString entry = QDir::cleanPath(bin.filePath(EXAMFORGE_INSTALLED_ENTRY));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(entry).absolutePath()));
    QFile file(entry);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(bin.mkpath("."));
    return bin.path();
}

void SessionTest::Start(StagingPlaces places, std::deque<double> randomValues) {
    session = std::make_unique<EditorSession>(view, std::move(places),
                                              std::make_unique<FedRandom>(std::move(randomValues)));
    // The lambda looks session up at each call, so after a second Start a close request reaches
    // the new session, not the destroyed one.
    view.onCloseRequest = [this] { return session->CloseEditor(); };
    session->StartEditor();
}

void SessionTest::Type(const QuestionTexts& texts) {
    for (int box = 0; box < BoxCount; ++box) view.setText(box, texts[box]);
}

QuestionTexts SessionTest::Shown() const {
    QuestionTexts texts;
    for (int box = 0; box < BoxCount; ++box) texts[box] = view.text(box);
    return texts;
}

void SessionTest::Compose(int n, const std::vector<int>& marks, bool multiAnswer) {
    Type(TextsOf(n));
    if (multiAnswer) {
        session->SetMultipleMode();
    } else {
        session->SetSingleMode();
    }
    for (int mark : marks) session->MarkAnswer(mark);
}

void SessionTest::Answer(std::initializer_list<QString> names) {
    // Names join the back of the queue, so repeated calls add up and earlier answers are used
    // first.
    for (const QString& name : names) view.dialogAnswers.push_back(name);
}

void SessionTest::ExpectNoMarks() const {
    for (int k = 0; k < MarkCount; ++k) {
        EXPECT_FALSE(view.optionSelected[k]) << k;
        EXPECT_EQ(view.checks[k], 0) << k;
        EXPECT_TRUE(view.optionVisible[k]) << k;
        EXPECT_FALSE(view.checkVisible[k]) << k;
    }
    EXPECT_FALSE(session->multiAnswer());
}

void SessionTest::ExpectFreshWindow() const {
    EXPECT_TRUE(view.shown);
    EXPECT_TRUE(view.questionBoxFocused);
    EXPECT_EQ(Shown(), QuestionTexts{});
    ExpectNoMarks();
    EXPECT_TRUE(view.button(ModeButton::Commit));
    EXPECT_TRUE(view.button(ModeButton::Finish));
    EXPECT_FALSE(view.button(ModeButton::Next));
    EXPECT_FALSE(view.button(ModeButton::Save));
    EXPECT_EQ(view.filter, QStringLiteral("Файлы тестирований (*.kvt)|*.kvt"));
    EXPECT_FALSE(session->saved());
    EXPECT_FALSE(session->editingExisting());
    EXPECT_FALSE(session->awaitingSave());
    // This comes before the records are read, since RecordsIn also reports a missing file as a
    // failure and then returns no records.
    EXPECT_TRUE(QFile::exists(session->stagingFilePath()));
    EXPECT_TRUE(StagingRecords().empty());
}

void SessionTest::ExpectEditingButtons() const {
    EXPECT_FALSE(view.button(ModeButton::Commit));
    EXPECT_FALSE(view.button(ModeButton::Finish));
    EXPECT_TRUE(view.button(ModeButton::Next));
    EXPECT_TRUE(view.button(ModeButton::Save));
}

}  // namespace examforge::testing
