/*
 * Builds the form a candidate fills in before a served test and hands the typed values back as one
 * lab::ServedName. The constructor creates the fields, and each text change runs updateStart,
 * which decides whether the start button can be pressed. The surname, name and class fields exist
 * only when askName is true, so code that touches them first checks askName_ or the pointer.
 */
#include "runner/served_name_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace examdesk {

namespace {

QLineEdit* AddField(QFormLayout& form, const QString& label, const QString& objectName,
                    QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    form.addRow(label, field);
    return field;
}

}  // namespace

ServedNameDialog::ServedNameDialog(const QString& title, bool askName, QWidget* parent)
    : QDialog(parent), askName_(askName) {
    setObjectName(QStringLiteral("ServedNameDialog"));
    setWindowTitle(QStringLiteral("Вход в тест"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("title"));
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto* form = new QFormLayout;
    code_ = AddField(*form, QStringLiteral("Код сеанса:"), QStringLiteral("code"), this);
    // The pattern refuses letters and a seventh digit but accepts a shorter code such as "123", so
    // updateStart has to check the length itself.
    code_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), code_));
    if (askName_) {
        surname_ = AddField(*form, QStringLiteral("Фамилия:"), QStringLiteral("surname"), this);
        name_ = AddField(*form, QStringLiteral("Имя:"), QStringLiteral("name"), this);
        schoolClass_ =
            AddField(*form, QStringLiteral("Класс:"), QStringLiteral("schoolClass"), this);
    }
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    start_ = buttons->addButton(QStringLiteral("Начать"), QDialogButtonBox::AcceptRole);
    start_->setObjectName(QStringLiteral("start"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // When no name is asked, three of these pointers are null and are skipped.
    for (QLineEdit* field : {code_, surname_, name_, schoolClass_}) {
        if (field) connect(field, &QLineEdit::textChanged, this, [this] { updateStart(); });
    }
    // No textChanged has arrived yet, so this call is what disables the button on the empty form.
    updateStart();
}

lab::ServedName ServedNameDialog::name() const {
    lab::ServedName name{code_->text(), {}, {}, {}};
    // Without the name fields their pointers are null, and the three strings stay empty.
    if (askName_) {
        name.surname = surname_->text().trimmed();
        name.name = name_->text().trimmed();
        name.schoolClass = schoolClass_->text().trimmed();
    }
    return name;
}

void ServedNameDialog::updateStart() {
    bool complete = code_->text().size() == 6;
    if (askName_) {
        for (QLineEdit* field : {surname_, name_, schoolClass_}) {
            // Trimmed as in name(), so a field holding only spaces counts as empty.
            complete = complete && !field->text().trimmed().isEmpty();
        }
    }
    start_->setEnabled(complete);
}

}  // namespace examdesk
