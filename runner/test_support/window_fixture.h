// A real runner window for the window tests, on the offscreen platform: a
// folder for its test files, its controls by name, and opening a test
// through the menu and the real file dialog.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qtcommon/test_support/modal_answer.h"
#include "qtcommon/test_support/qstring_printer.h"
#include "runner/runner_window.h"
#include "runner/test_support/test_files.h"
#include "runner/window_layout.h"

namespace examdesk::testing {

using qtcommon::testing::FindShown;
using qtcommon::testing::WhenShown;

class RunnerWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    template <typename Control = QWidget>
    Control* control(const QString& name) const {
        auto* found = form.findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The test file "тест.kvt" of the folder, holding these stored lines.
    QString WriteTest(const std::vector<std::string>& lines) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("тест.kvt"));
        WriteTestFile(path, lines);
        return path;
    }

    void ClickMenu(const char* name) {
        QMenuBar* bar = form.menuBar();
        QAction* action = control<QAction>(QString::fromLatin1(name));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    }

    // "Открыть", with the file chosen in the real dialog (or the dialog
    // cancelled for an empty path).
    void OpenThroughMenu(const QString& path) {
        // Typed into the name box and confirmed, as a candidate does.
        qtcommon::testing::ChooseInFileDialog(path);
        ClickMenu("Open");
    }

    // Every control's visibility, mark, caption and text, the menu's
    // commands, and which control of the window holds the focus (the window
    // need not be active: offscreen, no one gives it back after a dialog).
    QStringList snapshot() const {
        QStringList lines;
        for (const char* name : layout::TabOrder) {
            QWidget* widget = control(QString::fromLatin1(name));
            QString line =
                QString::fromLatin1(name) +
                (widget->isVisibleTo(&form) ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                if (button->isCheckable()) {
                    line += button->isChecked() ? QStringLiteral(" marked")
                                                : QStringLiteral(" unmarked");
                }
                line += QStringLiteral(" \"") + button->text() + u'"';
            } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
                line += QStringLiteral(" \"") + edit->toPlainText() + u'"';
            } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
                line += QStringLiteral(" \"") + box->text() + u'"';
            }
            lines << line;
        }
        for (const QAction* action : form.menuBar()->actions()) {
            lines << action->text() + (action->isEnabled() ? QStringLiteral(" enabled")
                                                           : QStringLiteral(" disabled"));
        }
        QWidget* focus = form.focusWidget();
        lines << QStringLiteral("focus ") + (focus != nullptr ? focus->objectName() : QString());
        return lines;
    }

    QTemporaryDir folder;
    Form1 form;
};

}  // namespace examdesk::testing
