// Any bytes as a source test, edited in the editor session through the plain
// view: "Открыть", then "Далее" on every question to the end, which publishes
// the test. Where the editor refuses a question, the fuzzer acts as an author
// would: it fills the empty boxes, takes out the characters that cannot be
// stored and marks an answer. Beyond crashes and sanitizer reports, it checks
// that the published test holds one line for each question committed, each a
// line the editor can scramble, and that opening it again shows every
// question as it was shown when committed (a character without a code in the
// code page being stored as "?"), and that committing them again unchanged
// stores the same lines.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/editor_session.h"
#include "editor/test_support/fake_editor_view.h"
#include "fuzzing/session_fuzzing.h"
#include "testfile/cp1251.h"
#include "testfile/record.h"

namespace {

using examforge::BoxCount;
using examforge::EditorSession;
using examforge::MarkCount;
using examforge::testing::FakeEditorView;

using fuzzing::Require;

// One set of folders and files for every input, on a memory file system where
// there is one.
struct Place {
    std::unique_ptr<QTemporaryDir> folder;
    // One editor for every input: each publish restarts it with every value
    // anew, as a freshly started editor.
    std::unique_ptr<FakeEditorView> view;
    std::unique_ptr<EditorSession> session;
    examforge::StagingPlaces staging;
    QString sourcePath;
    QString publishedPath;
};

Place& ThePlace() {
    static Place place;
    return place;
}

// The question as the author sees it: the mode, the five texts and the marks
// of the mode.
struct ShownQuestion {
    bool multiAnswer = false;
    std::array<QString, BoxCount> texts;
    std::array<bool, MarkCount> options{};
    std::array<int, MarkCount> checks{};

    bool operator==(const ShownQuestion&) const = default;
};

ShownQuestion Shown(const FakeEditorView& view, const EditorSession& session) {
    ShownQuestion shown;
    shown.multiAnswer = session.multiAnswer();
    shown.texts = view.texts;
    if (shown.multiAnswer) {
        shown.checks = view.checks;
    } else {
        shown.options = view.optionSelected;
    }
    return shown;
}

// The question as a test file keeps it: characters without a code as "?".
ShownQuestion AsStored(ShownQuestion question) {
    for (QString& text : question.texts) {
        std::u32string characters = text.toStdU32String();
        for (char32_t& character : characters) {
            if (!testfile::EncodeCp1251(character)) character = U'?';
        }
        text = QString::fromStdU32String(characters);
    }
    return question;
}

bool Storable(char32_t character) {
    if (character == testfile::Separator) return false;
    std::uint8_t stored = 0;
    return testfile::ScrambleCode(testfile::EncodeCp1251OrQuestionMark(character), stored) ==
           testfile::ScrambleError::None;
}

// What an author does with a question the editor refused.
void MendQuestion(FakeEditorView& view, bool multiAnswer) {
    for (QString& text : view.texts) {
        std::u32string kept;
        for (char32_t character : text.toStdU32String()) {
            if (Storable(character)) kept += character;
        }
        text = kept.empty() ? QStringLiteral("x") : QString::fromStdU32String(kept);
    }
    if (!multiAnswer && view.optionSelected == std::array<bool, MarkCount>{}) {
        view.selectOption(0);
    }
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    Require(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// "Далее" with the question on screen; a refused question is mended and
// committed. Gives the question as committed.
ShownQuestion CommitWithNext(FakeEditorView& view, EditorSession& session, const QString& target) {
    if (view.dialogAnswers.empty()) view.dialogAnswers.push_back(target);
    ShownQuestion shown = Shown(view, session);
    const std::size_t messages = view.messages.size();
    session.NextQuestion();
    if (view.messages.size() == messages) return shown;
    Require(view.messages.size() == messages + 1 && !session.awaitingSave());
    MendQuestion(view, session.multiAnswer());
    shown = Shown(view, session);
    session.NextQuestion();
    Require(view.messages.size() == messages + 1);
    return shown;
}

// Opens the source test and commits every question; false when the test was
// not published. Gives the questions as committed.
std::vector<ShownQuestion> EditToTheEnd(FakeEditorView& view, EditorSession& session,
                                        const QString& source, const QString& target,
                                        std::size_t maxQuestions) {
    view.dialogAnswers = {source};
    session.OpenSourceTest();
    Require(session.editingExisting() && view.dialogAnswers.empty());
    std::vector<ShownQuestion> committed;
    const int reloads = view.reloads;
    while (view.reloads == reloads) {
        committed.push_back(CommitWithNext(view, session, target));
        // A publish that fails would leave the editor waiting to save.
        Require(!session.awaitingSave() && committed.size() <= maxQuestions);
    }
    // Restarted in composing mode.
    Require(!session.editingExisting() && view.texts == std::array<QString, BoxCount>{});
    return committed;
}

// Every line of a published test ends with CR LF and is one the editor stores
// as it is: each byte unscrambles, and scrambling that gives the line back.
std::size_t CheckStoredLines(const QByteArray& bytes) {
    std::size_t lines = 0;
    std::string_view rest(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        Require(end != rest.npos && end > 0);
        const std::string_view line = rest.substr(0, end);
        Require(line.find_first_of("\r\n") == line.npos);
        std::u32string plain;
        for (char byte : line) {
            const auto character = testfile::UnscrambleChar(static_cast<std::uint8_t>(byte));
            Require(character.has_value());
            plain += *character;
        }
        const testfile::ScrambleResult again = testfile::ScrambleRecord(plain);
        Require(again.ok() && again.stored == line);
        rest.remove_prefix(end + 2);
        ++lines;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The session's files go through Qt; one application for all inputs.
    static QCoreApplication app(*argc, *argv);
    Place& place = ThePlace();
    place.folder = fuzzing::ScratchFolder(QStringLiteral("editor_session_fuzzer"));
    const QDir folder(place.folder->path());
    Require(folder.mkpath(QStringLiteral("program")) && folder.mkpath(QStringLiteral("data")));
    place.staging = {folder.filePath(QStringLiteral("program")),
                     folder.filePath(QStringLiteral("data"))};
    place.sourcePath = folder.filePath(QStringLiteral("исходный.kvt"));
    place.publishedPath = folder.filePath(QStringLiteral("изменённый.kvt"));
    place.view = std::make_unique<FakeEditorView>();
    place.session = std::make_unique<EditorSession>(*place.view, place.staging);
    place.session->StartEditor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Place& place = ThePlace();
    fuzzing::WriteInput(place.sourcePath, data, size);
    // An empty test gives the one question the author types.
    const std::size_t lines = fuzzing::LinesOf(data, size);

    FakeEditorView& view = *place.view;
    EditorSession& session = *place.session;
    view.messages.clear();
    view.offeredNames.clear();

    const std::vector<ShownQuestion> committed =
        EditToTheEnd(view, session, place.sourcePath, place.publishedPath, lines);
    const QByteArray published = Bytes(place.publishedPath);
    Require(CheckStoredLines(published) == committed.size());

    // Opened again, every question shows as it was committed, and is
    // committed again unchanged; the staging file then holds the published
    // lines but the last, whose publish is cancelled.
    view.dialogAnswers = {place.publishedPath};
    session.OpenSourceTest();
    const int reloads = view.reloads;
    for (const ShownQuestion& question : committed) {
        Require(Shown(view, session) == AsStored(question));
        view.dialogAnswers.clear();
        const std::size_t messages = view.messages.size();
        session.NextQuestion();
        Require(view.messages.size() == messages && view.reloads == reloads);
    }
    const qsizetype lastBreak = published.lastIndexOf("\r\n", published.size() - 3);
    Require(Bytes(session.stagingFilePath()) ==
            (lastBreak < 0 ? QByteArray() : published.left(lastBreak + 2)));
    // A cancelled publish leaves the last question on screen as it was.
    Require(Shown(view, session) == AsStored(committed.back()) && !session.awaitingSave());
    return 0;
}
