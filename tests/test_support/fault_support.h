// What the recovery and fault tests share: folders that cannot be written or
// are full, produced for real, and reading a test back as a candidate does.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace examforge::testing {

// The question texts of a test as the runner's session asks them, answering
// each with the answer that the child editor marks correct (n mod 4 + 1 for
// "Вопрос n"); right and wrong are the runner's counts.
struct TakenTest {
    std::vector<QString> questions;
    long long right = 0;
    long long wrong = 0;
};
TakenTest TakeTest(const QString& path);

// "Вопрос 1", "Вопрос 2", ... up to n.
std::vector<QString> QuestionsUpTo(int n);

// Stored lines of the questions "Вопрос from" to "Вопрос to" as the child
// editor types them, each question text lengthened by `pad` letters.
std::vector<std::string> ChildQuestionLines(int from, int to, int pad = 0);

// The recovered tests in a folder, by name.
QStringList RecoveredTests(const QString& folder);

// Makes a folder immutable while it lives: even root can neither create,
// rename nor remove a file in it. Empty reason when that worked.
class ImmutableFolder {
  public:
    explicit ImmutableFolder(const QString& folder);
    ~ImmutableFolder();
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    const QString& failure() const { return failure_; }

  private:
    QString folder_;
    QString failure_;
};

// A tiny tmpfs mounted on a folder while it lives, filled by a file "filler"
// to its last byte, or up to a room of `room` bytes. Needs root with the right to mount; empty
// reason when it worked.
class FullFolder {
  public:
    explicit FullFolder(const QString& folder, qint64 room = 0);
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;
    const QString& failure() const { return failure_; }

  private:
    QString folder_;
    QString failure_;
    bool mounted_ = false;
};

}  // namespace examforge::testing
