// What the editor session tests share: a session over the fake view with its
// staging file in a temporary folder, and reading back the files it writes.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor/editor_session.h"
#include "editor/test_support/fake_editor_view.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace examforge::testing {

// The editor's refusals as the author reads them.
inline const QString MissingText = QStringLiteral(
    "Вы не ввели вопрос или ответы.Для успешного создания вопроса заполните все поля.");
inline const QString MissingOption = QStringLiteral(
    "Вы не ввели правильный вариант ответа.Для успешного создания вопроса выберете "
    "вариант,который нужно считать правильным");
// What the editor says instead of writing a test of no question over a file.
inline QString NoQuestionOver(const QString& fileName) {
    return QStringLiteral("В тесте нет ни одного вопроса. Файл «%1» не перезаписан пустым тестом.")
        .arg(fileName);
}

// The question box and the four answer boxes.
using QuestionTexts = std::array<QString, BoxCount>;

// Five distinct texts for question number n.
QuestionTexts TextsOf(int n);

// The plain record of a question, composed with the test-file library.
QString PlainRecord(bool multiAnswer, const QuestionTexts& texts, const QString& correctDigits);

// The stored line of a plain record, scrambled with the test-file library.
std::string StoredLine(const QString& plainRecord);

// Writes stored lines, each followed by the line break, as a test file.
void WriteTestFile(const QString& path, const std::vector<std::string>& storedLines,
                   const std::string& lineBreak = "\r\n");

QByteArray FileBytes(const QString& path);

// The plain records of a test file, one for each line: every byte unscrambled
// with the test-file library. Fails the test when a byte cannot be unscrambled
// or the file does not end with CR LF.
std::vector<QString> RecordsIn(const QString& path);

// Gives the values it is fed, then 0.
class FedRandom : public RandomSource {
  public:
    explicit FedRandom(std::deque<double> values = {}) : values_(std::move(values)) {}
    void SeedFromClock() override {}
    double Next() override;

  private:
    std::deque<double> values_;
};

class SessionTest : public ::testing::Test {
  protected:
    SessionTest();

    // The program's folder and the fallback folder of the editors under test.
    StagingPlaces Places() const;
    QString ProgramFolder() const { return dir_.filePath("program"); }
    QString FallbackFolder() const { return dir_.filePath("data"); }
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    // The bin folder of a copy installed into the prefix "installed": its
    // data folder holds the editor's desktop entry where the build puts it.
    QString MakeInstalledCopy() const;

    // Builds the session over the view (a fresh one) and starts it; the
    // window's close request goes to the session as in the real window.
    void Start(StagingPlaces places, std::deque<double> randomValues = {});

    void Type(const QuestionTexts& texts);
    QuestionTexts Shown() const;

    // Types question n and marks it: an option in single-answer mode, the
    // given boxes (answer numbers) in multiple-answer mode.
    void Compose(int n, const std::vector<int>& marks, bool multiAnswer = false);

    // Answers the next file dialogs.
    void Answer(std::initializer_list<QString> names);

    std::vector<QString> StagingRecords() const { return RecordsIn(session->stagingFilePath()); }

    // The window right after a start: composing mode, single-answer marks,
    // nothing typed or marked.
    void ExpectFreshWindow() const;
    void ExpectEditingButtons() const;
    // Empty, unmarked, single-answer marks shown.
    void ExpectNoMarks() const;

    QTemporaryDir dir_;
    FakeEditorView view;
    std::unique_ptr<EditorSession> session;
};

// Run with this option and a lock path, the test program takes that lock and
// ends without letting it go, as an editor that crashed.
inline constexpr const char* LeaveLockOption = "--leave-lock";

}  // namespace examforge::testing
