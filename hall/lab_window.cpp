/*
 * The Qt side of the lab session: a window that shows what it is told and answers what it is
 * asked. A click goes from a button to one operation of session_, which comes back through the
 * LabView methods to ask the teacher, fill the table or set the status line. The window decides
 * nothing about the session itself, and its questions are modal: the caller waits until the dialog
 * closes. An empty optional means that the teacher cancelled or that no row is chosen.
 */
#include "hall/lab_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "hall/cell_table_model.h"
#include "hall/lab_hall_texts.h"
#include "hall/lab_layout.h"
#include "hall/lab_start_dialog.h"

namespace hall {

namespace {

// Large enough to read from the back of the room.
QLabel* Large(const char* name, const QString& accessibleName, int points) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(accessibleName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPointSize(points);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

// session_ receives this window while the labels and the table are still null, so its constructor
// must not call the view. Being declared last, it is also destroyed first, while the child widgets
// still exist. Qt::Window keeps this a window of its own even when it has a parent.
LabWindow::LabWindow(HallView& hallView, HallSession& hall, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(*this, hallView, hall) {
    setObjectName(QStringLiteral("labWindow"));
    setWindowTitle(LabTitle());
    title_ = Large("labTitle", QStringLiteral("Тест сессии"), 16);
    links_ = Large("labLinks", QStringLiteral("Адреса для участников"), 26);
    code_ = Large("labCode", QStringLiteral("Код сессии"), 40);
    state_ = new QLabel;
    state_->setObjectName(QStringLiteral("labState"));
    state_->setAccessibleName(QStringLiteral("Состояние сессии"));

    // A view does not own its model, so the window is made its parent and deletes it.
    rows_ = new CellTableModel(this);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("candidatesTable"));
    table_->setAccessibleName(QStringLiteral("Участники"));
    table_->setModel(rows_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the buttons instead of walking through the cells.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        void (LabHallSession::*operation)();
    } rows[] = {
        {"addMinutes", layout::AddMinutesCaption, &LabHallSession::AddMinutes},
        {"allowSeat", layout::AllowSeatCaption, &LabHallSession::AllowOtherSeat},
        {"removeCandidate", layout::RemoveCaption, &LabHallSession::RemoveCandidate},
        {"saveShortcut", layout::ShortcutCaption, &LabHallSession::SaveShortcut},
        {"endLab", layout::EndCaption, &LabHallSession::EndLab},
    };
    for (const auto& row : rows) {
        auto* button = new QPushButton(QString::fromUtf8(row.caption));
        button->setObjectName(QString::fromLatin1(row.name));
        // The member pointer is captured by value, because the table of buttons is gone once the
        // constructor returns.
        connect(button, &QPushButton::clicked, this,
                [this, operation = row.operation] { (session_.*operation)(); });
        buttons->addWidget(button);
    }
    // Index 3 puts the gap after the third button: minutes, seat and removal stand on the left,
    // the shortcut and the end of the session on the right. Adding or moving a button above means
    // changing this index.
    buttons->insertStretch(3);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("labStatus"));
    status_->setAccessibleName(QStringLiteral("Строка состояния"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* codeCaption = new QLabel(QStringLiteral("Код:"));
    codeCaption->setFont(code_->font());
    auto* code = new QHBoxLayout;
    code->addWidget(codeCaption);
    code->addWidget(code_);
    code->addStretch();

    auto* column = new QVBoxLayout(this);
    column->addWidget(title_);
    column->addWidget(links_);
    column->addLayout(code);
    column->addWidget(state_);
    column->addWidget(table_, 1);
    column->addLayout(buttons);
    column->addWidget(status_);
    resize(900, 560);
}

std::optional<LabStart> LabWindow::askLabStart(const LabStart& start) {
    // This window may still be hidden when a session is being set up, so the dialog prefers the
    // parent window when there is one.
    LabStartDialog dialog(start, parentWidget() ? parentWidget() : this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

void LabWindow::showLabBoard(const LabBoard& board) {
    title_->setText(board.title);
    links_->setText(board.links.join(u'\n'));
    links_->setVisible(!board.links.isEmpty());
    code_->setText(board.code);
    state_->setText(board.state);
    // All three calls are needed: the window may be hidden, or already open behind another one.
    show();
    raise();
    activateWindow();
}

void LabWindow::showCandidates(const Table& rows) { rows_->setTable(rows); }

std::optional<int> LabWindow::chosenCandidate() const {
    // The current cell can outlive the selection, for instance after a Ctrl+click that clears it,
    // so a row counts as chosen only when it is both current and selected. The result counts from
    // 0, in the order of the rows last shown.
    const QModelIndex current = table_->selectionModel()->currentIndex();
    if (!current.isValid() || !table_->selectionModel()->isRowSelected(current.row())) {
        return std::nullopt;
    }
    return current.row();
}

std::optional<int> LabWindow::askMinutes(const QString& whom) {
    bool ok = false;
    const int minutes =
        QInputDialog::getInt(this, QString::fromUtf8(layout::AddMinutesCaption),
                             QStringLiteral("Минут (%1):").arg(whom), 5, 1, 600, 1, &ok);
    // On a cancel getInt still returns a number, the initial 5, so only `ok` tells it from an
    // answer.
    if (!ok) return std::nullopt;
    return minutes;
}

bool LabWindow::confirm(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, this);
    // Enter pressed without reading falls on "Нет", and Escape counts as "Нет" too. Changing the
    // captions below leaves the buttons' standard codes alone, so the comparison with Yes still
    // holds.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    return box.exec() == QMessageBox::Yes;
}

void LabWindow::showLabError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, LabTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

std::optional<QString> LabWindow::askShortcutPath(const FileQuestion& question) {
    const std::optional<ChosenFile> chosen = documents_.askFileToSave(question);
    if (!chosen) return std::nullopt;
    return chosen->path;
}

void LabWindow::showLabStatus(const QString& text) { status_->setText(text); }

}  // namespace hall
