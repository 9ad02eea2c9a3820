// A test editor driven through its standard input, for the tests that need an
// editor in a process of its own (to kill it, or to limit its file sizes).
// Usage: editor_child_program PROGRAM_FOLDER FALLBACK_FOLDER. One command a line, one
// reply line each:
//   commit N [PAD]   types question N (PAD extra letters in its question text)
//                    and presses "Ещё один вопрос": "committed" or "kept"
//   finish N TARGET  types question N and presses "Готово", the dialog naming
//                    TARGET: "published" or "kept"
//   save TARGET      the menu save to TARGET: "done"
//   open SOURCE      "Открыть" on SOURCE: "shown" and the question on screen
//   next N TARGET    types question N over the one on screen and presses
//                    "Далее", the dialog naming TARGET if it asks:
//                    "published", "shown" and the next question, or "kept"
//   limit BYTES      files of this process can grow no further: a full disk
//   unlimit          lifts that limit (both POSIX only: "unknown" on Windows)
//   staging          the staging file's path
//   close            closes the window answering Yes, then ends: "closed"
// At the end of the input the process ends without closing the window, as an
// editor that is killed.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <iostream>
#include <sstream>
#include <string>

#include "editor/editor_session.h"
#include "editor/test_support/fake_editor_view.h"

namespace {

using examforge::BoxCount;
using examforge::EditorSession;
using examforge::MessageReply;
using examforge::testing::FakeEditorView;

// The question of number n, its correct answer n mod 4 + 1.
void Type(FakeEditorView& view, EditorSession& session, int n, int pad) {
    const QString number = QString::number(n);
    view.setText(0, QStringLiteral("Вопрос ") + number + QString(pad, u'ж'));
    for (int box = 1; box < BoxCount; ++box) {
        view.setText(box, QStringLiteral("Ответ %1.%2").arg(number).arg(box));
    }
    session.SetSingleMode();
    session.MarkAnswer(n % 4 + 1);
}

std::string ShownQuestion(const FakeEditorView& view) { return view.texts[0].toStdString(); }

#ifndef _WIN32
void SetFileLimit(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    QCoreApplication app(argc, argv);
#ifndef _WIN32
    // Writing past the limit fails with an error instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    FakeEditorView view;
    const QStringList folders = QCoreApplication::arguments();
    EditorSession session(view, {folders[1], folders[2]});
    session.StartEditor();
    std::cout << "started" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        std::string reply;
        if (command == "commit") {
            int n = 0;
            int pad = 0;
            in >> n >> pad;
            Type(view, session, n, pad);
            session.CommitQuestion();
            reply = view.texts[0].isEmpty() ? "committed" : "kept";
        } else if (command == "finish" || command == "next") {
            int n = 0;
            std::string target;
            in >> n >> target;
            if (n > 0) Type(view, session, n, 0);
            const QString typed = view.texts[0];
            const int reloads = view.reloads;
            const int dialogs = view.saveDialogs;
            view.dialogAnswers = {QString::fromStdString(target)};
            if (command == "finish") {
                session.FinishTest();
            } else {
                session.NextQuestion();
            }
            view.dialogAnswers.clear();
            if (view.reloads != reloads) {
                reply = "published";
            } else if (view.saveDialogs == dialogs && view.texts[0] != typed) {
                reply = "shown " + ShownQuestion(view);
            } else {
                reply = "kept";
            }
        } else if (command == "save") {
            std::string target;
            in >> target;
            view.dialogAnswers = {QString::fromStdString(target)};
            session.SaveAllButCurrent();
            view.dialogAnswers.clear();
            reply = "done";
        } else if (command == "open") {
            std::string source;
            in >> source;
            view.dialogAnswers = {QString::fromStdString(source)};
            session.OpenSourceTest();
            reply = "shown " + ShownQuestion(view);
#ifndef _WIN32
        } else if (command == "limit") {
            unsigned long long bytes = 0;
            in >> bytes;
            SetFileLimit(static_cast<rlim_t>(bytes));
            reply = "limited";
        } else if (command == "unlimit") {
            SetFileLimit(RLIM_INFINITY);
            reply = "unlimited";
#endif
        } else if (command == "staging") {
            reply = session.stagingFilePath().toStdString();
        } else if (command == "close") {
            view.replies = {MessageReply::Yes};
            std::cout << (session.CloseEditor() ? "closed" : "refused") << std::endl;
            return 0;
        } else {
            reply = "unknown";
        }
        std::cout << reply << std::endl;
    }
    return 0;
}
