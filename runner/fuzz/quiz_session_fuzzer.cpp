// Any bytes as a test file, taken by a candidate through the quiz session and
// the plain view: every question shown is answered, the answers alternating
// between the marks. Beyond crashes and sanitizer reports, it checks that each
// question is shown with the marks of one kind, that a single-answer question
// without a selection is refused and not counted, that the counts of right and
// wrong answers add up to the questions shown, and that the share is at most
// six characters.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzzing/session_fuzzing.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"

namespace {

using examdesk::BoxCount;
using examdesk::MarkCount;
using examdesk::ResultBox;
using examdesk::testing::FakeQuizView;

using fuzzing::Require;

// One folder and one file for every input, on a memory file system where there is one.
struct Place {
    std::unique_ptr<QTemporaryDir> folder;
    QString testPath;
};

Place& ThePlace() {
    static Place place;
    return place;
}

bool QuestionOnScreen(const FakeQuizView& view) { return view.submitVisible; }

// A question is shown with its five boxes and the marks of one kind, unmarked.
void CheckQuestionShown(const FakeQuizView& view) {
    for (int k = 0; k < BoxCount; ++k) Require(view.boxVisible[k]);
    const bool multiple = view.checkVisible[0];
    for (int k = 0; k < MarkCount; ++k) {
        Require(view.checkVisible[k] == multiple && view.optionVisible[k] == !multiple);
        Require(!view.optionSelected[k] && view.checks[k] == 0);
    }
    for (bool shown : view.resultVisible) Require(!shown);
}

void CheckResults(const FakeQuizView& view, std::int64_t right, std::int64_t wrong) {
    for (bool shown : view.resultVisible) Require(shown);
    for (int k = 0; k < BoxCount; ++k) Require(!view.boxVisible[k]);
    Require(view.result(ResultBox::RightCount) ==
            QString::number(right) + QStringLiteral(" правильных ответов"));
    Require(view.result(ResultBox::WrongCount) ==
            QString::number(wrong) + QStringLiteral(" неправильных ответов"));
    const QString share = view.result(ResultBox::Share);
    Require(share.size() >= 2 && share.size() <= 6 && share.endsWith(u'%'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The session reads its file through Qt; one application for all inputs.
    static QCoreApplication app(*argc, *argv);
    Place& place = ThePlace();
    place.folder = fuzzing::ScratchFolder(QStringLiteral("quiz_session_fuzzer"));
    place.testPath = place.folder->filePath(QStringLiteral("тест.kvt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Place& place = ThePlace();
    fuzzing::WriteInput(place.testPath, data, size);

    FakeQuizView view;
    examdesk::QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    view.dialogAnswers.push_back(place.testPath);
    session.OpenTest();
    if (!QuestionOnScreen(view)) {
        // A file that cannot be taken leaves the window as it was: only the menu.
        Require(!session.testOpen() && view.messages.empty());
        for (int k = 0; k < BoxCount; ++k) Require(!view.boxVisible[k]);
        return 0;
    }

    const std::size_t lines = fuzzing::LinesOf(data, size);

    std::int64_t shown = 0;
    while (QuestionOnScreen(view)) {
        CheckQuestionShown(view);
        ++shown;
        Require(static_cast<std::size_t>(shown) <= lines);
        const bool multiple = view.checkVisible[0];
        if (multiple) {
            for (int k = 0; k < MarkCount; ++k) view.checks[k] = (shown >> k) & 1;
        } else {
            // Every third single-answer question is first submitted unmarked.
            if (shown % 3 == 0) {
                const std::size_t messages = view.messages.size();
                session.SubmitAnswer();
                Require(view.messages.size() == messages + 1 &&
                        view.messages.back().title.isEmpty());
                Require(session.rightCount() + session.wrongCount() == shown - 1);
                CheckQuestionShown(view);
            }
            view.selectOption(static_cast<int>(shown % MarkCount));
        }
        const std::size_t messages = view.messages.size();
        session.SubmitAnswer();
        Require(view.messages.size() == messages);
        Require(session.rightCount() + session.wrongCount() == shown);
    }
    CheckResults(view, session.rightCount(), session.wrongCount());
    Require(!session.testOpen());
    return 0;
}
