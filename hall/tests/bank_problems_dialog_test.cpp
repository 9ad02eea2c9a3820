// The review of a bank's problems: what it lists, when it lets the test be
// saved, and the real dialog reached through the window's documents.
#include "hall/bank_problems_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "hall/documents_window.h"
#include "qtcommon/test_support/modal_answer.h"

namespace hall {
namespace {

// Two problems, so that the dialog's list can be checked beyond its first row; only
// writableSkipping differs between the callers.
BankReview Review(bool writableSkipping) {
    return {QStringLiteral("Вопросы, которые не переносятся"),
            {QStringLiteral("строка 8: в тексте вопроса знак «*»: тестовый файл делит им поля"),
             QStringLiteral("строка 25: Вопрос-эссе (пустые фигурные скобки): в тест переносятся "
                            "только вопросы с выбором ответа")},
            writableSkipping,
            false};
}

TEST(BankProblemsDialog, SavesOnlyWhenSkippingLeavesQuestions) {
    for (const bool writable : {true, false}) {
        BankProblemsDialog dialog(Review(writable), nullptr);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ProblemList"));
        auto* skip = dialog.findChild<QCheckBox*>(QStringLiteral("SkipUnsupported"));
        auto* save = dialog.findChild<QPushButton*>(QStringLiteral("SaveButton"));
        // findChild gives null for an object name that is not found, so the names are checked here
        // before the pointers are used.
        ASSERT_TRUE(list && skip && save);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), Review(writable).problems[1]);
        EXPECT_FALSE(list->accessibleName().isEmpty());
        EXPECT_FALSE(skip->accessibleName().isEmpty());
        EXPECT_FALSE(save->isEnabled());
        // setChecked works from code on a disabled box as well. In the round that is not writable,
        // the tick is therefore really set and Save must still stay off.
        skip->setChecked(true);
        EXPECT_EQ(save->isEnabled(), writable);
        EXPECT_EQ(skip->isEnabled(), writable);
    }
}

TEST(BankProblemsDialog, WindowReviewGivesTheTickOnSaveAndNothingOnCancel) {
    QWidget window;
    WindowDocuments documents(&window);
    for (const bool saving : {true, false}) {
        // The answer is set up before the call below, which does not return until the dialog is
        // closed. The box is ticked in both rounds, so the cancelled one shows that Cancel drops
        // the tick.
        qtcommon::testing::WhenShown<BankProblemsDialog>([saving](BankProblemsDialog* dialog) {
            dialog->findChild<QCheckBox*>(QStringLiteral("SkipUnsupported"))->setChecked(true);
            dialog
                ->findChild<QPushButton*>(saving ? QStringLiteral("SaveButton")
                                                 : QStringLiteral("CancelButton"))
                ->click();
        });
        const std::optional<bool> answer = documents.reviewBankProblems(Review(true));
        // Cancel must give no value at all, which differs from a saved review with the tick off:
        // that would be an optional holding false.
        EXPECT_EQ(answer, saving ? std::optional<bool>(true) : std::nullopt);
    }
}

}  // namespace
}  // namespace hall
