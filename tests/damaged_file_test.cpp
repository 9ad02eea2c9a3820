// Damaged and foreign files through both sessions: each is taken in the
// runner's quiz session and edited to its end in the editor's session, with
// what each program asks, shows, counts or refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <string>

#include "editor/editor_session.h"
#include "editor/test_support/editor_session_support.h"
#include "editor/test_support/fake_editor_view.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "testfile/record.h"

namespace {

using examforge::testing::MissingOption;
using examforge::testing::MissingText;
using examforge::testing::QuestionTexts;

std::string FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

std::string Checked(const char* name) {
    const std::string bytes =
        FileBytes(QDir(QStringLiteral(EXAMFORGE_DAMAGED_FILES)).filePath(QString::fromUtf8(name)));
    EXPECT_TRUE(!bytes.empty() || std::string_view(name) == "empty.kvt") << name;
    return bytes;
}

// A question of 20 MB without a line break, with its four answers and its key:
// every character is kept and shown.
inline constexpr std::size_t HugeQuestionSize = 20 * 1024 * 1024;

std::u32string HugeQuestion() {
    std::u32string question;
    question.reserve(HugeQuestionSize);
    const std::u32string piece = U"Очень длинный вопрос без конца строки. ";
    while (question.size() + piece.size() <= HugeQuestionSize) question += piece;
    question.resize(HugeQuestionSize, U'.');
    return question;
}

std::string HugeLine() {
    const std::u32string plain =
        testfile::ComposeRecord(false, HugeQuestion(), {U"а", U"б", U"в", U"г"}, U"1");
    return testfile::ScrambleRecord(plain).stored;
}

const QuestionTexts Capital = {QStringLiteral("Столица России?"), QStringLiteral("Москва"),
                               QStringLiteral("Париж"), QStringLiteral("Лондон"),
                               QStringLiteral("Рим")};

// The capital question as far as a record cut after separator `cut` gives it.
QuestionTexts CapitalCutAfter(int cut) {
    QuestionTexts texts;
    for (int box = 0; box < cut && box < 5; ++box) texts[box] = Capital[box];
    return texts;
}

// The capital question stored as one line with the given mode and key, and
// what follows the key.
std::string CapitalLine(char32_t mode, std::u32string_view key, std::string_view after = {}) {
    std::u32string plain =
        testfile::ComposeRecord(false, Capital[0].toStdU32String(),
                                {Capital[1].toStdU32String(), Capital[2].toStdU32String(),
                                 Capital[3].toStdU32String(), Capital[4].toStdU32String()},
                                key);
    plain.front() = mode;
    return testfile::ScrambleRecord(plain).stored + std::string(after);
}

std::string FileOf(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

struct DamagedFile {
    const char* name;
    // The file's bytes; none for the checked-in file of that name.
    std::string (*bytes)();
    // The runner, answering answer 2 to a single-answer question and ticking
    // answers 2 and 4 of a multiple-answer one: the questions it asks (none
    // when it does not open the file) and the counts.
    int asked;
    int right;
    int wrong;
    // The first question as both programs show it: the runner when it asks
    // it, the editor after "Открыть".
    QuestionTexts (*firstQuestion)();
    // The editor: the answer marked (0 for none), the message of the first
    // "Далее" (empty when it commits), and the questions of the test it
    // publishes once every refused question has been mended as an author would.
    int marked;
    QString firstRefusal;
    int published;
};

void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }

QuestionTexts Nothing() { return {}; }

const DamagedFile DamagedFiles[] = {
    // No line: nothing to ask; the editor's window stays empty and publishes
    // the one question the author types.
    {"empty.kvt", nullptr, 0, 0, 0, Nothing, 0, MissingText, 1},
    {"only_line_breaks.kvt", nullptr, 0, 0, 0, Nothing, 0, MissingText, 1},
    // The mode of a NUL byte is no digit: the runner does not open the file; the
    // editor loads nothing of either line.
    {"nul_bytes.kvt", nullptr, 0, 0, 0, Nothing, 0, MissingText, 2},
    // The line with the bytes that cannot be unscrambled is passed over by the
    // runner; the editor loads it up to the first of them.
    {"stored_bytes_251_to_255.kvt", nullptr, 2, 1, 1,
     [] {
         return QuestionTexts{QStringLiteral("Первый вопрос"), QStringLiteral("а"),
                              QStringLiteral("б"), QStringLiteral("в"), QStringLiteral("г")};
     },
     1, QString(), 3},
    // Foreign files: their first byte is no mode digit, or cannot be unscrambled.
    {"utf8_text.kvt", nullptr, 0, 0, 0, Nothing, 0, MissingText, 2},
    {"utf16_with_bom.kvt", nullptr, 0, 0, 0, Nothing, 0, MissingText, 3},
    {"picture.png", nullptr, 0, 0, 0, Nothing, 0, MissingText, 4},
    // A record cut short: the texts read so far are shown, the later ones stay
    // empty, and without its key the question counts as wrong.
    {"cut_after_separator_1.kvt", nullptr, 1, 0, 1, [] { return CapitalCutAfter(1); }, 0,
     MissingText, 1},
    {"cut_after_separator_2.kvt", nullptr, 1, 0, 1, [] { return CapitalCutAfter(2); }, 0,
     MissingText, 1},
    {"cut_after_separator_3.kvt", nullptr, 1, 0, 1, [] { return CapitalCutAfter(3); }, 0,
     MissingText, 1},
    {"cut_after_separator_4.kvt", nullptr, 1, 0, 1, [] { return CapitalCutAfter(4); }, 0,
     MissingText, 1},
    {"cut_after_separator_5.kvt", nullptr, 1, 0, 1, [] { return CapitalCutAfter(5); }, 0,
     MissingOption, 1},
    // Cut after its last separator a record lacks only its line break.
    {"cut_after_separator_6.kvt", nullptr, 1, 1, 0, [] { return Capital; }, 2, QString(), 1},
    // A later mode that is no digit: the runner asks a single-answer question.
    {"later_mode_not_a_digit",
     [] {
         return FileOf({CapitalLine(U'0', U"2"), CapitalLine(U'x', U"2")});
     },
     2, 2, 0, [] { return Capital; }, 2, QString(), 2},
    // A single-answer key of two digits: the runner takes the first, the
    // editor marks the last.
    {"single_key_of_two_digits",
     [] {
         return FileOf({CapitalLine(U'0', U"23"), CapitalLine(U'0', U"2")});
     },
     2, 2, 0, [] { return Capital; }, 3, QString(), 2},
    // A byte that cannot be unscrambled after the key: the runner reads no
    // further than a single-answer key and passes over a multiple-answer line;
    // the editor loads both as far as they go.
    {"damage_after_the_key",
     [] {
         return FileOf({CapitalLine(U'0', U"2", "\xFF"), CapitalLine(U'1', U"24", "\xFF"),
                        CapitalLine(U'0', U"2")});
     },
     2, 2, 0, [] { return Capital; }, 2, QString(), 3},
    {"huge_line_without_break", HugeLine, 1, 0, 1,
     [] {
         return QuestionTexts{QString::fromStdU32String(HugeQuestion()), QStringLiteral("а"),
                              QStringLiteral("б"), QStringLiteral("в"), QStringLiteral("г")};
     },
     1, QString(), 1},
};

class DamagedFileTest : public ::testing::TestWithParam<DamagedFile> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("program")));
        source_ = PathOf(QStringLiteral("тест.kvt"));
        bytes_ = GetParam().bytes ? GetParam().bytes() : Checked(GetParam().name);
        QFile file(source_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes_.data(), static_cast<qint64>(bytes_.size())),
                  static_cast<qint64>(bytes_.size()));
    }

    QString PathOf(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    QTemporaryDir folder_;
    QString source_;
    std::string bytes_;
};

// A line of the published test for each CR LF; nothing else ends a line there.
int LinesIn(const std::string& bytes) {
    int lines = 0;
    for (std::size_t at = bytes.find("\r\n"); at != bytes.npos; at = bytes.find("\r\n", at + 2)) {
        ++lines;
    }
    return lines;
}

TEST_P(DamagedFileTest, RunnerAsksWhatItCanReadAndCountsEveryAnswer) {
    const DamagedFile& file = GetParam();
    examdesk::testing::FakeQuizView view;
    examdesk::QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    view.dialogAnswers.push_back(source_);
    session.OpenTest();
    if (file.asked == 0) {
        EXPECT_FALSE(session.testOpen());
        EXPECT_FALSE(view.submitVisible);
        for (bool shown : view.boxVisible) EXPECT_FALSE(shown);
        return;
    }
    ASSERT_TRUE(view.submitVisible);
    EXPECT_EQ(view.boxTexts, file.firstQuestion());
    int asked = 0;
    while (view.submitVisible && asked <= file.asked) {
        ++asked;
        if (session.multiAnswer()) {
            view.checks = {0, 1, 0, 1};
        } else {
            view.selectOption(1);
        }
        session.SubmitAnswer();
    }
    EXPECT_EQ(asked, file.asked);
    EXPECT_FALSE(session.testOpen());
    EXPECT_EQ(session.rightCount(), file.right);
    EXPECT_EQ(session.wrongCount(), file.wrong);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.result(examdesk::ResultBox::RightCount),
              QString::number(file.right) + QStringLiteral(" правильных ответов"));
}

TEST_P(DamagedFileTest, EditorShowsWhatItCanReadAndPublishesEveryQuestion) {
    const DamagedFile& file = GetParam();
    examforge::testing::FakeEditorView view;
    examforge::EditorSession session(
        view, {PathOf(QStringLiteral("program")), PathOf(QStringLiteral("data"))});
    session.StartEditor();
    view.dialogAnswers.push_back(source_);
    session.OpenSourceTest();
    ASSERT_TRUE(session.editingExisting());
    EXPECT_EQ(view.texts, file.firstQuestion());
    for (int k = 0; k < examforge::MarkCount; ++k) {
        EXPECT_EQ(view.optionSelected[k], k + 1 == file.marked) << k;
    }

    // "Далее" to the end; a refused question is mended as an author would:
    // every empty box filled and, in single-answer mode, answer 1 marked.
    const QString target = PathOf(QStringLiteral("изменённый.kvt"));
    const int reloads = view.reloads;
    int committed = 0;
    bool first = true;
    while (view.reloads == reloads && committed <= file.published) {
        view.dialogAnswers = {target};
        const std::size_t messages = view.messages.size();
        session.NextQuestion();
        if (view.messages.size() > messages) {
            if (first) {
                EXPECT_EQ(view.messages.back().text, file.firstRefusal);
            }
            for (QString& text : view.texts) {
                if (text.isEmpty()) text = QStringLiteral("x");
            }
            if (!session.multiAnswer() && !view.optionSelected[0] && !view.optionSelected[1] &&
                !view.optionSelected[2] && !view.optionSelected[3]) {
                view.selectOption(0);
            }
            session.NextQuestion();
            ASSERT_EQ(view.messages.size(), messages + 1);
        } else if (first) {
            EXPECT_TRUE(file.firstRefusal.isEmpty());
        }
        first = false;
        ++committed;
    }
    EXPECT_EQ(committed, file.published);
    const std::string published = FileBytes(target);
    EXPECT_EQ(LinesIn(published), file.published);
    // A whole record is published as it was stored, every character kept.
    if (file.firstRefusal.isEmpty() && file.published == 1) {
        EXPECT_EQ(published, bytes_.substr(0, bytes_.find_last_not_of("\r\n") + 1) + "\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(DamagedAndForeign, DamagedFileTest, ::testing::ValuesIn(DamagedFiles),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
