#include "tests/test_support/editor_child_driver.h"

#include <gtest/gtest.h>

namespace examforge::testing {

namespace {

// Long enough for a slow machine; only a hung editor reaches it.
constexpr int ReplyTimeoutMs = 120000;

}  // namespace

ChildEditor::ChildEditor(const QString& programFolder, const QString& fallbackFolder) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(EDITOR_CHILD_PATH), {programFolder, fallbackFolder});
    if (!process_.waitForStarted(ReplyTimeoutMs)) {
        ADD_FAILURE() << "the editor did not start: " << process_.errorString().toStdString();
        return;
    }
    // The editor says so once its session has started.
    EXPECT_EQ(Send(""), "started");
}

ChildEditor::~ChildEditor() { Kill(); }

void ChildEditor::SendOnly(const std::string& command) {
    const QByteArray line = QByteArray::fromStdString(command + "\n");
    // A write to an editor that has ended fails here, and ends no test.
    if (process_.state() != QProcess::Running || process_.write(line) != line.size() ||
        !process_.waitForBytesWritten(ReplyTimeoutMs)) {
        ADD_FAILURE() << "the editor takes no command: " << command;
    }
}

std::string ChildEditor::Send(const std::string& command) {
    if (!command.empty()) SendOnly(command);
    while (!process_.canReadLine()) {
        if (process_.state() != QProcess::Running) return {};
        if (!process_.waitForReadyRead(ReplyTimeoutMs) && process_.state() == QProcess::Running) {
            ADD_FAILURE() << "no reply to " << command;
            return {};
        }
    }
    return process_.readLine().trimmed().toStdString();
}

void ChildEditor::Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(ReplyTimeoutMs);
}

QString ChildEditor::StagingPath() { return QString::fromStdString(Send("staging")); }

}  // namespace examforge::testing
