// One attempt at a test as the runner records it and kvt reads it back: who
// took it, where, when, each graded question and how it ended.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace journal {

// The format name and version of the first line of every attempt file.
inline constexpr char FormatName[] = "examdesk-attempt";
inline constexpr int FormatVersion = 1;

struct Candidate {
    QString login;     // the login name
    QString fullName;  // from the system's user database; empty where it has none
    QString host;      // the machine's host name

    bool operator==(const Candidate&) const = default;
};

// One question as "Следующий вопрос" graded it.
struct GradedQuestion {
    std::int64_t line = 0;  // its line number in the test file, from 1
    QByteArray digest;      // LineDigest() of its stored line
    QString key;            // the correct answers' digits, ascending ("2", "13", "")
    QString marks;          // the digits of the answers marked, ascending
    bool right = false;

    bool operator==(const GradedQuestion&) const = default;
};

enum class AttemptEnding {
    Open,      // no last line: still running, or ended by a crash or a kill
    Finished,  // the results were shown
    CutShort,  // another "Открыть" or the program's end came first
};

struct Attempt {
    QString id;        // the random part of its name; the same in every part
    QString testName;  // the test's file name as it was opened, without folder
    Candidate candidate;
    QDateTime start;  // with its UTC offset
    // Written by the teacher's server, never by the runner: the candidate's
    // class as they gave it, and the program that graded the attempt
    // ("examhall"); empty in the runner's attempts.
    QString schoolClass;
    QString gradedBy;
    // The mark the server gave, "5" to "2", of a finished attempt in a
    // session with marks; empty otherwise.
    QString mark;
    std::vector<GradedQuestion> questions;  // in the order they were graded
    AttemptEnding ending = AttemptEnding::Open;
    // Set when ending is Finished: the counts and the share as the window
    // showed them ("66,6666%").
    std::int64_t right = 0;
    std::int64_t wrong = 0;
    QString share;
    QDateTime end;  // Finished or CutShort
    // Where it was read from: one file, or two or more when the attempt went
    // on in the fallback folder; and the owners of those files.
    QStringList files;
    QStringList fileOwners;
    // Other files that claim its id but are not parts of it as the journal
    // writes them; each of those is an attempt of its own, none joined.
    QStringList sameIdFiles;
};

// A file that was not read as an attempt, and why.
struct ReadFailure {
    QString file;    // the file's path
    QString reason;  // in Russian, for "FILE: reason"
};

}  // namespace journal
