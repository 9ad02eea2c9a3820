// The runner's journal: each attempt in a file of its own in the results
// folder beside the test, or, from the first line that folder does not take,
// in the user's data folder. Nothing is shown and nothing stops the test.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "journal/attempt_lines.h"
#include "journal/attempt_recorder.h"
#include "qtcommon/platform/folder_handle.h"

namespace journal {

class AttemptJournal final : public AttemptRecorder {
  public:
    // Attempts of the user the program runs as, on this machine, looked up
    // when the first test opens (a user database on the network may be slow,
    // and the window should not wait for it).
    AttemptJournal() = default;
    explicit AttemptJournal(Candidate candidate);

    void begin(const QString& testPath) override;
    void graded(const GradedQuestion& question) override;
    void finished(std::int64_t right, std::int64_t wrong, const QString& share) override;
    void cutShort() override;

    // The file the running attempt is written to; empty when there is none.
    QString currentFile() const;

  private:
    struct Running {
        AttemptHeader header;
        QString fileName;
        QStringList folders;             // where it may go, in order
        qsizetype place = 0;             // the folder it goes to now
        examforge::FolderHandle folder;  // that folder, held open once its file is made
        QString path;                    // its file there, once made
    };

    bool StartPart();
    void Write(const QByteArray& line);

    std::optional<Candidate> candidate_;
    std::optional<Running> running_;
};

}  // namespace journal
