/*
 * Lists the questions of a bank that cannot be carried over and asks whether to write the rest.
 * The constructor builds the widgets and ties the tick to updateSave, which decides whether saving
 * is open. ReviewBankProblems runs the dialog and turns its outcome into an optional value.
 */
#include "hall/bank_problems_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace hall {

BankProblemsDialog::BankProblemsDialog(const BankReview& review, QWidget* parent)
    : QDialog(parent), writableSkipping_(review.writableSkipping) {
    setObjectName(QStringLiteral("BankProblemsDialog"));
    setWindowTitle(review.caption);
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(
        writableSkipping_
            ? QStringLiteral("Эти вопросы нельзя перенести. Без них файл не записывается, если не "
                             "отмечено «Пропускать неподдерживаемые вопросы».")
            : QStringLiteral("Ни одного вопроса нельзя перенести: файл не записывается."),
        this);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    problems_ = new QListWidget(this);
    problems_->setObjectName(QStringLiteral("ProblemList"));
    problems_->setAccessibleName(review.caption);
    problems_->addItems(review.problems);
    problems_->setWordWrap(true);
    // Makes the first problem current, so the arrow keys start from it once the list has the
    // focus; with an empty list nothing becomes current.
    problems_->setCurrentRow(0);
    heading->setBuddy(problems_);
    layout->addWidget(problems_, 1);

    skip_ = new QCheckBox(QStringLiteral("&Пропускать неподдерживаемые вопросы"), this);
    skip_->setObjectName(QStringLiteral("SkipUnsupported"));
    // Named again without the ampersand, which only marks the shortcut letter in the visible text.
    skip_->setAccessibleName(QStringLiteral("Пропускать неподдерживаемые вопросы"));
    skip_->setChecked(review.skipUnsupported);
    skip_->setEnabled(writableSkipping_);
    layout->addWidget(skip_);

    auto* buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(QStringLiteral("&Сохранить…"), QDialogButtonBox::AcceptRole);
    save_->setObjectName(QStringLiteral("SaveButton"));
    save_->setAccessibleName(QStringLiteral("Сохранить"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAccessibleName(QStringLiteral("Отмена"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(skip_, &QCheckBox::toggled, this, &BankProblemsDialog::updateSave);
    // The tick got its first value before the connection was made, so the button's first state has
    // to be set by hand.
    updateSave();
    problems_->setFocus();
    resize(640, 360);
}

bool BankProblemsDialog::skipsUnsupported() const { return skip_->isChecked(); }

void BankProblemsDialog::updateSave() {
    // Both are needed: a review can arrive with the tick set and writableSkipping false, and the
    // disabled tick then stays on while saving must stay closed.
    const bool allowed = writableSkipping_ && skip_->isChecked();
    save_->setEnabled(allowed);
    save_->setDefault(allowed);
}

// Escape or closing the window rejects the dialog too and gives nullopt, just as the cancel button
// does. Saving is enabled only while the tick is on, so an accepted review gives true.
std::optional<bool> ReviewBankProblems(const BankReview& review, QWidget* parent) {
    BankProblemsDialog dialog(review, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.skipsUnsupported();
}

}  // namespace hall
