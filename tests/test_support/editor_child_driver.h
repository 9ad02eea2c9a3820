// An editor in a process of its own (editor_child_program), driven one command at a
// time: the tests wait for its reply, never for a time.
#pragma once

#include <sys/types.h>

#include <QString>
#include <string>

namespace examforge::testing {

class ChildEditor {
  public:
    // Starts an editor over these folders; it has started its session when
    // the constructor returns.
    ChildEditor(const QString& programFolder, const QString& fallbackFolder);
    // Kills the editor if it still runs.
    ~ChildEditor();
    ChildEditor(const ChildEditor&) = delete;
    ChildEditor& operator=(const ChildEditor&) = delete;

    // Sends one command and gives its reply line; empty when the editor ended.
    std::string Send(const std::string& command);
    // Sends a command without waiting for its reply.
    void SendOnly(const std::string& command);

    // Ends the editor with SIGKILL and waits until it is gone, so that its
    // locks count as left by an editor that is gone.
    void Kill();

    // The path of the editor's staging file.
    QString StagingPath();

  private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string pending_;
};

}  // namespace examforge::testing
