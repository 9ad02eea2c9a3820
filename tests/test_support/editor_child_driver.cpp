#include "tests/test_support/editor_child_driver.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

namespace examforge::testing {

namespace {

// Long enough for a slow machine; only a hung editor reaches it.
constexpr int ReplyTimeoutMs = 120000;

}  // namespace

ChildEditor::ChildEditor(const QString& programFolder, const QString& fallbackFolder) {
    // A write to an editor that has ended must fail, not end the tests.
    signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    const QByteArray program = QFile::encodeName(programFolder);
    const QByteArray fallback = QFile::encodeName(fallbackFolder);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execl(EDITOR_CHILD_PATH, EDITOR_CHILD_PATH, program.constData(), fallback.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // The editor says so once its session has started.
    EXPECT_EQ(Send(""), "started");
}

ChildEditor::~ChildEditor() {
    Kill();
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
}

void ChildEditor::SendOnly(const std::string& command) {
    const std::string line = command + "\n";
    if (toChild_ < 0 ||
        write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        ADD_FAILURE() << "the editor takes no command: " << command;
    }
}

std::string ChildEditor::Send(const std::string& command) {
    if (!command.empty()) SendOnly(command);
    for (;;) {
        const auto end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string reply = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return reply;
        }
        pollfd ready{fromChild_, POLLIN, 0};
        if (fromChild_ < 0 || poll(&ready, 1, ReplyTimeoutMs) <= 0) {
            ADD_FAILURE() << "no reply to " << command;
            return {};
        }
        char buffer[4096];
        const ssize_t got = read(fromChild_, buffer, sizeof buffer);
        if (got <= 0) return {};
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

void ChildEditor::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

QString ChildEditor::StagingPath() { return QFile::decodeName(Send("staging").c_str()); }

}  // namespace examforge::testing
