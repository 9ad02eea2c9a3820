// A real editor window over a real session, with its staging file in a
// temporary folder, and the means to answer its modal message boxes and file
// dialogs through their own widgets.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/editor_session.h"
#include "editor/editor_window.h"
#include "editor/window_layout.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace examforge::testing {

struct SeenMessage {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

struct SeenDialog {
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString offered;  // the file name the dialog offered
    QStringList filters;
};

inline const QString CloseQuestion =
    QStringLiteral("Вы уверны что хотите выйти? Несохранённые данные будут утеряны.");

class EditorWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("program")));
        places_ = {folder_.filePath(QStringLiteral("program")),
                   folder_.filePath(QStringLiteral("fallback"))};
        QObject::connect(&modalWatch_, &QTimer::timeout, [this] { answerModal(); });
        modalWatch_.start(10);
    }

    void TearDown() override {
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " expected dialog(s) never showed";
    }

    // Program start: the session and the window's load event.
    void startEditor(std::unique_ptr<RandomSource> random = MakeClockRandomSource()) {
        session_ = std::make_unique<EditorSession>(window_, places_, std::move(random));
        window_.attach(*session_);
        window_.load();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    template <typename Widget = QWidget>
    Widget* control(const char* name) {
        auto* widget = window_.findChild<Widget*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QPlainTextEdit* box(int k) { return control<QPlainTextEdit>(layout::TextBoxes[k].name); }

    // The desktop gives the activation back to the window once a dialog
    // has closed; offscreen there is no one to do it.
    void ensureActive() {
        if (QApplication::activeWindow() == &window_ || !window_.isVisible()) return;
        window_.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window_; }));
    }

    void click(const char* name) {
        ensureActive();
        QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton);
    }

    // Types at the cursor of Text1(k), one key press a character. The
    // toolkit's test keys know only ASCII, so other characters come as text.
    void typeInto(int k, const QString& text) {
        ensureActive();
        box(k)->setFocus();
        for (QChar character : text) {
            QTest::sendKeyEvent(QTest::Click, box(k), Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }

    // A key pressed wherever the focus is.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ensureActive();
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &window_, static_cast<Qt::Key>(key),
                        modifiers);
    }

    // The next message box is answered with `button`, clicked on the box;
    // `whileShown` runs first, while the box is up.
    void answerMessage(QMessageBox::StandardButton button,
                       std::function<void(QMessageBox&)> whileShown = {}) {
        answers_.push_back([this, button, whileShown](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << "a message box was expected";
            if (whileShown) whileShown(*box);
            messages_.push_back(
                {box->icon(), box->windowTitle(), box->text(), box->standardButtons()});
            ASSERT_NE(box->button(button), nullptr);
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }

    // The next file dialog is given `path` and accepted, or cancelled;
    // `whileShown` runs first, while the dialog is up.
    void answerFileDialog(std::optional<QString> path, std::function<void()> whileShown = {}) {
        answers_.push_back([this, path, whileShown](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "a file dialog was expected";
            if (whileShown) whileShown();
            const QStringList offered = dialog->selectedFiles();
            dialogs_.push_back({dialog->acceptMode(), offered.value(0), dialog->nameFilters()});
            if (path) {
                // Typed into the name box, as an author would.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                // The dialog takes the typed name over a file selected in its
                // list only while the name box has the focus.
                dialog->activateWindow();
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
                name->setFocus();
                name->setText(*path);
                EXPECT_EQ(dialog->selectedFiles(), QStringList{*path});
                static_cast<QDialog*>(dialog)->accept();
            } else {
                dialog->reject();
            }
        });
    }

    // The name the dialog offered, as a path relative to its folder when it
    // offered none (the dialog then lists a folder, not a file).
    static bool OfferedNoFile(const SeenDialog& dialog) {
        return dialog.offered.isEmpty() || QFileInfo(dialog.offered).isDir();
    }

    QByteArray stagingBytes() const {
        QFile file(session_->stagingFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString path(const QString& name) const { return folder_.filePath(name); }

    // A source test of empty lines: opening it enters editing mode.
    void openEmptySourceTest() {
        const QString name = path(QStringLiteral("пустой.kvt"));
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\r\n");
        file.close();
        answerFileDialog(name);
        press(Qt::Key_O, Qt::ControlModifier);
    }

    // Every control's visibility, mark and text, and where the focus is.
    QStringList snapshot() {
        ensureActive();
        QStringList lines;
        const auto add = [&](const auto& controls) {
            for (const layout::Control& c : controls) {
                QWidget* widget = control(c.name);
                QString line = QString::fromUtf8(c.name) + (widget->isVisibleTo(&window_)
                                                                ? QStringLiteral(" shown")
                                                                : QStringLiteral(" hidden"));
                if (auto* button = qobject_cast<QAbstractButton*>(widget);
                    button != nullptr && button->isCheckable()) {
                    line += button->isChecked() ? QStringLiteral(" marked")
                                                : QStringLiteral(" unmarked");
                    if (!(button->focusPolicy() & Qt::TabFocus)) line += QStringLiteral(" no-tab");
                }
                if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
                    line += QStringLiteral(" \"") + edit->toPlainText() + u'"';
                }
                lines << line;
            }
        };
        add(layout::Frames);
        add(layout::TextBoxes);
        add(layout::Options);
        add(layout::Checks);
        add(layout::Buttons);
        QWidget* focus = QApplication::focusWidget();
        lines << QStringLiteral("focus ") + (focus != nullptr ? focus->objectName() : QString());
        lines << (window_.isVisible() ? QStringLiteral("window shown")
                                      : QStringLiteral("window hidden"));
        return lines;
    }

    // The folder outlives the session, which lets go of its files first.
    QTemporaryDir folder_;
    StagingPlaces places_;
    Form2 window_;
    std::unique_ptr<EditorSession> session_;
    std::vector<SeenMessage> messages_;
    std::vector<SeenDialog> dialogs_;

  private:
    // Answers the modal widget on top with the next answer; one left
    // unanswered for long is a failure and is closed.
    void answerModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            waiting_ = nullptr;
            return;
        }
        if (!answers_.empty()) {
            auto answer = std::move(answers_.front());
            answers_.pop_front();
            answer(modal);
            if (QApplication::activeModalWidget() == modal) {
                ADD_FAILURE() << "the dialog stayed open";
                modal->close();
            }
            return;
        }
        if (modal != waiting_) {
            waiting_ = modal;
            waitingSince_.start();
        } else if (waitingSince_.elapsed() > 3000) {
            ADD_FAILURE() << "unexpected dialog: " << modal->metaObject()->className() << " "
                          << qPrintable(modal->windowTitle());
            modal->close();
        }
    }

    QTimer modalWatch_;
    std::deque<std::function<void(QWidget*)>> answers_;
    QPointer<QWidget> waiting_;
    QElapsedTimer waitingSince_;
};

}  // namespace examforge::testing
