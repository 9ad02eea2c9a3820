// A plain recorder for session tests: what the session told it, one text a
// call, such as "begin PATH", "graded 3 DIGEST key 13 marks 1 wrong",
// "finished 2 1 66,66%" or "cut-short".
#pragma once

#include <QString>
#include <QStringList>

#include "journal/attempt_recorder.h"

namespace examdesk::testing {

class FakeRecorder : public journal::AttemptRecorder {
  public:
    QStringList calls;

    void begin(const QString& testPath) override {
        calls.append(QStringLiteral("begin ") + testPath);
    }
    void graded(const journal::GradedQuestion& question) override {
        calls.append(QStringLiteral("graded %1 %2 key %3 marks %4 %5")
                         .arg(question.line)
                         .arg(QString::fromLatin1(question.digest), question.key, question.marks,
                              question.right ? QStringLiteral("right") : QStringLiteral("wrong")));
    }
    void finished(std::int64_t right, std::int64_t wrong, const QString& share) override {
        calls.append(QStringLiteral("finished %1 %2 %3").arg(right).arg(wrong).arg(share));
    }
    void cutShort() override { calls.append(QStringLiteral("cut-short")); }
};

}  // namespace examdesk::testing
